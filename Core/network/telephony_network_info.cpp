#include "Core/network/telephony_network_info.h"

namespace core {

namespace {

class UnavailableTelephonyNetworkInfo : public TelephonyNetworkInfo {
 public:
  std::optional<std::vector<std::pair<std::string, std::string>>>
  serviceCurrentRadioAccessTechnology() const override {
    return std::nullopt;
  }
};

}  // namespace

std::shared_ptr<TelephonyNetworkInfo> makeTelephonyNetworkInfo() {
  return std::make_shared<UnavailableTelephonyNetworkInfo>();
}

}  // namespace core
