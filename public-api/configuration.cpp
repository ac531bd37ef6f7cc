/*
 * Writes and reads a run's configuration key by key. The analytics switch and the navigation
 * always have a value and are written unconditionally, while the three optional members go through
 * encodeIfPresent. Decoding mirrors this: the first two fall back to the constants and the others
 * stay empty.
 */
#include "public-api/configuration.h"

#include "platform/coding/coding.h"

namespace portica {

void Configuration::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("disableAnalytics", disableAnalytics);
  object.encodeIfPresent("theme", theme);
  object.encodeIfPresent("localisation", localisation);
  object.encode("navigation", navigation);
  object.encodeIfPresent("certificatePinning", certificatePinning);
}

Configuration Configuration::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  Configuration configuration;
  // value_or replaces only an absent value, so an explicit true or false is kept.
  configuration.disableAnalytics =
      object.decodeIfPresent<bool>("disableAnalytics").value_or(Constants::defaultDisableAnalytics);
  configuration.theme = object.decodeIfPresent<Theme>("theme");
  configuration.localisation = object.decodeIfPresent<Localisation>("localisation");
  configuration.navigation =
      object.decodeIfPresent<Navigation>("navigation").value_or(Constants::defaultNavigation);
  configuration.certificatePinning =
      object.decodeIfPresent<CertificatePinning>("certificatePinning");
  return configuration;
}

}  // namespace portica
