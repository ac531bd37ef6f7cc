/*
 * Writes a message to std::clog behind a fixed prefix, newline included.
 */
#include "platform/ui/controllers/warning.h"

#include <iostream>

namespace platform::ui::controllers {

void logWarning(std::string_view message) {
  std::clog << "warning: " << message << '\n';
}

}  // namespace platform::ui::controllers
