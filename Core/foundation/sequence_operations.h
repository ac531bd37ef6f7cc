#pragma once
// Sequential map and for-each over any range with a body that may block and
// throw: one element at a time, in order; the first error ends the walk and
// is thrown to the caller.

#include <functional>
#include <type_traits>
#include <vector>

namespace core {

template <class Range, class F>
auto asyncMap(const Range& range, F&& transform) {
  using Output = std::decay_t<std::invoke_result_t<F&, decltype(*std::begin(range))>>;
  std::vector<Output> outputs;
  for (const auto& element : range) outputs.push_back(std::invoke(transform, element));
  return outputs;
}

template <class Range, class F>
void asyncForEach(const Range& range, F&& body) {
  for (const auto& element : range) std::invoke(body, element);
}

}  // namespace core
