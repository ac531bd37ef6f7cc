/*
 * Declares a value with three required strings, two optional ones and a flag, which Hardware
 * stores by value.
 */
#pragma once
// Details of a mobile device.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class MobileHardware {
 public:
  // The leading three strings share a type, so the compiler won't notice if their order is mixed
  // up.
  MobileHardware(std::string brand, std::string product, std::string gpuModel,
                 std::optional<std::string> deviceFingerprint, std::optional<std::string> processor,
                 bool nfcCapable);

  void encode(platform::Encoder& encoder) const;

 private:
  std::string brand_;
  std::string product_;
  std::string gpuModel_;
  std::optional<std::string> deviceFingerprint_;
  std::optional<std::string> processor_;
  bool nfcCapable_;
};

}  // namespace eventline
