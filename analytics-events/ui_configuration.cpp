/*
 * Stores the interface settings and, when encoded, writes them as one record under fixed keys.
 */
#include "analytics-events/ui_configuration.h"

#include "analytics-events/record_coding.h"

namespace eventline {

// The four flags are adjacent bools, so two swapped arguments still compile; callers must follow
// this order.
UIConfiguration::UIConfiguration(bool customUI, bool textCobrand, bool logoCobrand,
                                 bool hidePralixLogo, ThemeConfigured themeConfigured)
    : customUI_(customUI),
      textCobrand_(textCobrand),
      logoCobrand_(logoCobrand),
      hidePralixLogo_(hidePralixLogo),
      themeConfigured_(themeConfigured) {}

// The quoted keys are what appears in the upload, so renaming a member leaves the output alone but
// changing a key doesn't.
void UIConfiguration::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("customUI", &UIConfiguration::customUI_),
                       platform::field("textCobrand", &UIConfiguration::textCobrand_),
                       platform::field("logoCobrand", &UIConfiguration::logoCobrand_),
                       platform::field("hidePralixLogo", &UIConfiguration::hidePralixLogo_),
                       platform::field("themeConfigured", &UIConfiguration::themeConfigured_));
}

}  // namespace eventline
