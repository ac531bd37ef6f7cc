#pragma once
// Small generic helpers for composing closures.

namespace core {

template <class T, class Right>
T chooseLeft(T left, const Right& /*right*/) {
  return left;
}

template <class Left, class T>
T chooseRight(const Left& /*left*/, T right) {
  return right;
}

template <class T>
T identity(T identity) {
  return identity;
}

// One visitor from several lambdas, for std::visit.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace core
