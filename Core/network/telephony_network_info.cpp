#include "Core/network/telephony_network_info.h"

#include <array>

#include "platform/network/modem_manager.h"

namespace core {

namespace {

class ModemManagerTelephonyNetworkInfo : public TelephonyNetworkInfo {
 public:
  explicit ModemManagerTelephonyNetworkInfo(std::optional<std::string> busAddress)
      : client_(std::move(busAddress)) {}

  std::optional<std::vector<std::pair<std::string, std::string>>>
  serviceCurrentRadioAccessTechnology() const override {
    const auto modems = client_.modems();
    if (!modems) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> services;
    for (const auto& modem : *modems) {
      if (const auto technology = radioAccessTechnology(modem.accessTechnologies)) {
        services.emplace_back(modem.path, std::string(*technology));
      }
    }
    return services;
  }

 private:
  platform::ModemManagerClient client_;
};

}  // namespace

std::optional<std::string_view> radioAccessTechnology(std::uint32_t accessTechnologies) {
  using A = platform::ModemAccessTechnology;
  using T = RadioAccessTechnology;
  const auto has = [&](std::uint32_t bits) { return (accessTechnologies & bits) != 0; };
  // 5G beside LTE is the non-standalone kind.
  if (has(A::fiveGNR)) return has(A::lte) ? T::nrNSA : T::nr;
  // Newest first.
  const std::array<std::pair<std::uint32_t, std::string_view>, 10> technologies{{
      {A::lte | A::lteCatM | A::lteNBIoT, T::lte},
      {A::evdoB, T::cdmaEVDORevB},
      {A::evdoA, T::cdmaEVDORevA},
      {A::evdo0, T::cdmaEVDORev0},
      {A::hspaPlus | A::hspa | A::hsdpa, T::hsdpa},
      {A::hsupa, T::hsupa},
      {A::umts, T::wcdma},
      {A::oneXRTT, T::cdma1x},
      {A::edge, T::edge},
      {A::gprs, T::gprs},
  }};
  for (const auto& [bits, technology] : technologies) {
    if (has(bits)) return technology;
  }
  return std::nullopt;
}

std::shared_ptr<TelephonyNetworkInfo> makeTelephonyNetworkInfo(
    std::optional<std::string> busAddress) {
  return std::make_shared<ModemManagerTelephonyNetworkInfo>(std::move(busAddress));
}

}  // namespace core
