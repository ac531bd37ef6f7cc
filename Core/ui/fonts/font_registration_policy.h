#pragma once
// Whether start-up registers the theme's remote fonts for a run.

#include "Core/foundation/flex_module_registration.h"

namespace core {

class FontRegistrationPolicy {
 public:
  virtual ~FontRegistrationPolicy() = default;
  virtual bool shouldRegisterFonts(
      const PXFlexModuleRegistration::Modules& registeredModules) const = 0;
};

// Fonts are registered only for hosts that link native modules: hosted
// modules bring their own.
class DefaultFontRegistrationPolicy final : public FontRegistrationPolicy {
 public:
  bool shouldRegisterFonts(
      const PXFlexModuleRegistration::Modules& registeredModules) const override {
    return !registeredModules.empty();
  }
};

}  // namespace core
