/*
 * Declares a record of interface settings that is filled by its constructor and output through
 * encode().
 */
#pragma once
// How the integrator customised the user interface.

#include "analytics-events/dynamic_runtime_info.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

class UIConfiguration {
 public:
  enum class ThemeConfigured { EVENTLINE_THEME_CASES(PLATFORM_ENUM_CASE) };

  UIConfiguration(bool customUI, bool textCobrand, bool logoCobrand, bool hidePralixLogo,
                  ThemeConfigured themeConfigured);

  void encode(platform::Encoder& encoder) const;

 private:
  bool customUI_;
  bool textCobrand_;
  bool logoCobrand_;
  bool hidePralixLogo_;
  ThemeConfigured themeConfigured_;
};

// Expands the same list that builds the enum, so a case added there gets its text here too.
PLATFORM_RAW_VALUES(UIConfiguration::ThemeConfigured, EVENTLINE_THEME_CASES)

}  // namespace eventline
