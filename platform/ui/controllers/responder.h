#pragma once
// The responder chain: a view leads to its controller (when it is one's
// view) or else to its superview; a controller leads to its view's superview,
// or else to the controller that presented it.

#include <memory>

namespace platform::ui::controllers {

class Responder {
 public:
  virtual ~Responder() = default;
  // nullptr at the end of the chain.
  virtual std::shared_ptr<Responder> nextResponder() const = 0;
};

}  // namespace platform::ui::controllers
