#pragma once
// Misuse of the controller layer that has a defined result (a refused
// presentation, say) is reported here, on the standard log stream.

#include <string_view>

namespace platform::ui::controllers {

void logWarning(std::string_view message);

}  // namespace platform::ui::controllers
