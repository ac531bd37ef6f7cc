#include "Core/runtime/redux_sdk_capture_module.h"

#include "Core/foundation/error_description.h"

namespace core {

std::string unqualifiedModuleTypeName(const std::type_info& type) {
  // Dotted: "core.testing.Module<core.X>"; the last piece outside the
  // template arguments is the class.
  const std::string name = qualifiedTypeName(type);
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    if (name[i] == '.' && depth == 0) start = i + 1;
  }
  return name.substr(start);
}

}  // namespace core
