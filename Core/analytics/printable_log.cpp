/*
 * Shortens the compiler's source path to a folder or deliverable name and the file's name when a
 * log call's place is taken.
 */
#include "Core/analytics/printable_log.h"

#include <array>
#include <utility>

namespace core {

namespace {

// The source folders of the deliverables that log, with their names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kLoggingDeliverables{{
    {"Core", "Core"},
    {"entry", "Umbrix"},
}};

// The parts are views into the given path, so its characters must outlive them. "../Core//a.cpp"
// gives "Core" and "a.cpp".
std::vector<std::string_view> pathComponents(std::string_view path) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const auto component = path.substr(start, end - start);
    if (!component.empty() && component != "." && component != "..") {
      components.push_back(component);
    }
    start = end + 1;
  }
  return components;
}

}  // namespace

std::string logFileName(std::string_view sourcePath) {
  const auto components = pathComponents(sourcePath);
  if (components.empty()) return {};
  const auto name = components.back();
  // Searches from the folder nearest the file outwards and skips the file's own name, so
  // "/entry/x/Core/a.cpp" gives "Core/a.cpp", not "Umbrix/a.cpp".
  for (std::size_t i = components.size() - 1; i-- > 0;) {
    for (const auto& [folder, deliverable] : kLoggingDeliverables) {
      if (components[i] == folder) return std::string(deliverable) + "/" + std::string(name);
    }
  }
  if (components.size() == 1) return std::string(name);
  return std::string(components[components.size() - 2]) + "/" + std::string(name);
}

PrintableLog::Place PrintableLog::Place::from(const std::source_location& location) {
  return Place{logFileName(location.file_name()), location.function_name(), location.line()};
}

}  // namespace core
