#pragma once
// The kind of executor a module runs in.

namespace core {

enum class ModuleVariant { native, web };

}  // namespace core
