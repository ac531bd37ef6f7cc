#pragma once
// How the navigation bar looks while a screen is shown.

namespace core {

enum class NavigationBarStyle { transparent, solid, hidden };

}  // namespace core
