#pragma once
// The outcome of a call that may fail: a value (none for void) or an error.

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

namespace core {

namespace detail {
// What a transform of a result's value returns; a void result's transform
// takes nothing.
template <class F, class V, bool noValue>
struct MappedValue {
  using type = std::invoke_result_t<F, const V&>;
};
template <class F, class V>
struct MappedValue<F, V, true> {
  using type = std::invoke_result_t<F>;
};
}  // namespace detail

template <class T>
class Result {
 public:
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  static Result success(Value value) requires(!std::is_void_v<T>) {
    return Result(std::in_place_index<0>, std::move(value));
  }
  static Result success() requires std::is_void_v<T> {
    return Result(std::in_place_index<0>, std::monostate{});
  }
  static Result failure(std::exception_ptr error) {
    return Result(std::in_place_index<1>, std::move(error));
  }

  bool isSuccess() const { return storage_.index() == 0; }
  // The value of a success, else null.
  const Value* value() const { return std::get_if<0>(&storage_); }
  // The error of a failure, else null.
  std::exception_ptr error() const {
    const auto* error = std::get_if<1>(&storage_);
    return error != nullptr ? *error : nullptr;
  }
  // The value, or the error rethrown.
  T get() const {
    if (const auto* error = std::get_if<1>(&storage_)) std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<T>) return std::get<0>(storage_);
  }

  // A success's value through `transform`, which may throw: its output, or
  // the error it threw. A failure passes on without calling `transform`.
  template <class F>
  auto tryMap(F&& transform) const {
    using U = typename detail::MappedValue<F, Value, std::is_void_v<T>>::type;
    if (const auto* error = std::get_if<1>(&storage_)) return Result<U>::failure(*error);
    try {
      if constexpr (std::is_void_v<T> && std::is_void_v<U>) {
        std::invoke(std::forward<F>(transform));
        return Result<U>::success();
      } else if constexpr (std::is_void_v<T>) {
        return Result<U>::success(std::invoke(std::forward<F>(transform)));
      } else if constexpr (std::is_void_v<U>) {
        std::invoke(std::forward<F>(transform), std::get<0>(storage_));
        return Result<U>::success();
      } else {
        return Result<U>::success(std::invoke(std::forward<F>(transform), std::get<0>(storage_)));
      }
    } catch (...) {
      return Result<U>::failure(std::current_exception());
    }
  }

 private:
  template <std::size_t I, class A>
  Result(std::in_place_index_t<I> index, A&& value) : storage_(index, std::forward<A>(value)) {}
  std::variant<Value, std::exception_ptr> storage_;
};

}  // namespace core
