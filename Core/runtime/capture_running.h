#pragma once
// The run's entry: drives the whole flow to its end.

#include <stop_token>

namespace core {

class CaptureRunning {
 public:
  virtual ~CaptureRunning() = default;
  // Returns when the flow ended (a callback was called, or the stream ended,
  // or the stop was requested); throws the portica::IdvError for onError.
  virtual void start(std::stop_token stopToken) = 0;
};

}  // namespace core
