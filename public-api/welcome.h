#pragma once
// The step that opens a classic flow with a welcome screen.

#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/empty_options.h"
#include "public-api/module.h"
#include "public-api/step.h"

namespace portica {

class Welcome final : public Step {
 public:
  using Options = EmptyOptions;

  // Hosted module "welcome" version "1", key "welcome".
  Welcome();

  const Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  const EmptyOptions& options() const { return options_; }

  void encode(platform::Encoder& encoder) const override;
  static Welcome decode(const platform::Decoder& decoder);

 private:
  Welcome(Module module, std::string key);

  Module module_;
  EmptyOptions options_;
  std::string key_;
};

}  // namespace portica
