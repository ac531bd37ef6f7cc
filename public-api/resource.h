#pragma once
// Marks the themable resource types (media items and fonts). It asks nothing
// of them.

namespace portica {

template <class T>
inline constexpr bool isResource = false;

template <class T>
concept Resource = isResource<T>;

}  // namespace portica
