#pragma once
// What a run is configured with besides its steps: theme, localisation,
// navigation bar, analytics switch and certificate pins.

#include <optional>

#include "platform/coding/coding_fwd.h"
#include "public-api/certificate_pinning.h"
#include "public-api/localisation.h"
#include "public-api/navigation.h"
#include "public-api/theme.h"

namespace portica {

struct Configuration {
  struct Constants {
    static constexpr bool defaultDisableAnalytics = false;
    static constexpr Navigation defaultNavigation{NavigationBar::backAndExit};
  };

  bool disableAnalytics = Constants::defaultDisableAnalytics;
  std::optional<Theme> theme;
  std::optional<Localisation> localisation;
  Navigation navigation = Constants::defaultNavigation;
  std::optional<CertificatePinning> certificatePinning;

  void encode(platform::Encoder& encoder) const;
  // Every key may be missing or null and then takes its default; {} reads
  // as a default-constructed configuration.
  static Configuration decode(const platform::Decoder& decoder);
};

}  // namespace portica
