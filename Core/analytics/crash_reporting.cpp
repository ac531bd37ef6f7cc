/*
 * Renders a list of crash reports as one line of text for the log; an empty list gives "[]".
 */
#include "Core/analytics/crash_reporting.h"

#include <typeinfo>

#include "Core/foundation/error_description.h"

namespace core {

std::string crashReportsDescription(const CrashReports& reports) {
  std::string text = "[";
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const CrashReport& report = *reports[i];
    std::string type = qualifiedTypeName(typeid(report));
    // Keeps what follows the last full stop: "core.X" becomes "X". Without one, rfind gives npos,
    // and npos + 1 wraps to 0, which keeps the whole name.
    type = type.substr(type.rfind('.') + 1);
    const auto reason = report.terminationReason();
    if (i > 0) text += ", ";
    text += type + "(terminationReason: " + (reason ? "\"" + *reason + "\"" : "nil") +
            ", stackTrace: " + std::to_string(report.stackTrace().bytes.size()) + " bytes)";
  }
  return text + "]";
}

}  // namespace core
