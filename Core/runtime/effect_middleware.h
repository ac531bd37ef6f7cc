#pragma once
// Side effects of a store's middlewares: a blocking piece of work, or none.
// Works run on the caller's thread and do not wait for each other.

#include <functional>
#include <stop_token>
#include <variant>

namespace core {

struct EffectWork {
  struct Run {
    std::function<void(std::stop_token)> work;
  };
  struct None {};

  static EffectWork run(std::function<void(std::stop_token)> work) {
    return {Run{std::move(work)}};
  }
  static EffectWork none() { return {None{}}; }

  std::variant<Run, None> value;
};

class EffectMiddlewareProtocol {
 public:
  virtual ~EffectMiddlewareProtocol() = default;
  virtual void run(const EffectWork& work, std::stop_token stopToken) = 0;
};

class EffectMiddleware final : public EffectMiddlewareProtocol {
 public:
  // Returns when the work has ended; at once for none.
  void run(const EffectWork& work, std::stop_token stopToken) override {
    if (const auto* run = std::get_if<EffectWork::Run>(&work.value))
      run->work(std::move(stopToken));
  }
};

}  // namespace core
