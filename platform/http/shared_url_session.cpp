#include "platform/http/shared_url_session.h"

namespace platform {

// Never destroyed: a request still running on another thread at the
// process's exit (a video or a font being read) goes on using it after the
// statics are gone.
const std::shared_ptr<const URLSession>& sharedURLSession() {
  static const auto* session =
      new std::shared_ptr<const URLSession>(std::make_shared<const URLSession>());
  return *session;
}

}  // namespace platform
