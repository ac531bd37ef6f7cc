#pragma once
// The consent screen as a step of a classic flow, put in by the kit when the
// service asks for it; integrators never make one.

#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/empty_options.h"
#include "public-api/module.h"
#include "public-api/step.h"

namespace core {

class InternalConsent final : public portica::Step {
 public:
  // Hosted module "consent" version "1", key "consent", empty options.
  InternalConsent();

  const portica::Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  const portica::EmptyOptions& options() const { return options_; }

  // {"module": {...}, "options": {}, "key": "consent"}; all three are
  // required when read.
  void encode(platform::Encoder& encoder) const override;
  static InternalConsent decode(const platform::Decoder& decoder);

 private:
  portica::Module module_;
  portica::EmptyOptions options_;
  std::string key_;
};

}  // namespace core
