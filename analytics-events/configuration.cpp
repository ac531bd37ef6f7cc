/*
 * Assembles the configuration of a run from finished sections and writes them as one record with
 * eight keys. The constructor moves each argument into its member, and encode hands the members to
 * encodeRecord without looking inside them.
 */
#include "analytics-events/configuration.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Arguments come by value, so a caller can pass a temporary or move its own object in to avoid a
// copy. Keep the initialisers in the order of the member declarations, which is the order in which
// they run.
Configuration::Configuration(AnalyticsConfiguration analytics, CallbackConfiguration callback,
                             std::optional<CrossDeviceConfiguration> crossDevice,
                             UIConfiguration ui, OrchestrationConfiguration orchestration,
                             LanguageInformation languageInformation,
                             std::optional<std::string> clientDomain,
                             std::optional<std::string> scriptHostname)
    : analytics_(std::move(analytics)),
      callback_(std::move(callback)),
      crossDevice_(std::move(crossDevice)),
      ui_(std::move(ui)),
      orchestration_(std::move(orchestration)),
      languageInformation_(std::move(languageInformation)),
      clientDomain_(std::move(clientDomain)),
      scriptHostname_(std::move(scriptHostname)) {}

void Configuration::encode(platform::Encoder& encoder) const {
  // A new member is not encoded until it gets a line here; nothing else links the class to its
  // output.
  detail::encodeRecord(encoder, *this, platform::field("analytics", &Configuration::analytics_),
                       platform::field("callback", &Configuration::callback_),
                       platform::field("crossDevice", &Configuration::crossDevice_),
                       platform::field("ui", &Configuration::ui_),
                       platform::field("orchestration", &Configuration::orchestration_),
                       platform::field("languageInformation", &Configuration::languageInformation_),
                       platform::field("clientDomain", &Configuration::clientDomain_),
                       platform::field("scriptHostname", &Configuration::scriptHostname_));
}

}  // namespace eventline
