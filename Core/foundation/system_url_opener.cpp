/*
 * Hands the URL's absolute string to the system's open action, without reporting back.
 */
#include "Core/foundation/system_url_opener.h"

#include "platform/ui/open_url_action.h"

namespace core {

void SystemURLOpener::open(const platform::URL& url) {
  platform::ui::OpenURLAction::system()(url.absoluteString());
}

}  // namespace core
