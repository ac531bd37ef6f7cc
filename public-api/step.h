#pragma once
// One step of a classic flow: the module that carries it out, the key that
// names the step and its result within the run, and options of a type chosen
// by the step kind. Each kind exposes its options as `options()` of its own
// `Options` type and decodes itself with a static `decode`.

#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/module.h"

namespace portica {

class Step {
 public:
  virtual ~Step() = default;

  virtual const Module& module() const = 0;
  virtual const std::string& key() const = 0;
  virtual void encode(platform::Encoder& encoder) const = 0;

 protected:
  Step() = default;
  Step(const Step&) = default;
  Step& operator=(const Step&) = default;
};

}  // namespace portica
