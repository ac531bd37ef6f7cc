#include "platform/http/shared_url_session.h"

namespace platform {

const std::shared_ptr<const URLSession>& sharedURLSession() {
  static const auto session = std::make_shared<const URLSession>();
  return session;
}

}  // namespace platform
