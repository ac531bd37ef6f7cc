#pragma once
// Whether the device can read NFC chips, as the analytics device context
// reports it. The configuration layer implements it.

namespace core {

class NFCAvailabilityChecking {
 public:
  virtual ~NFCAvailabilityChecking() = default;
  virtual bool isNFCReadAvailable() const = 0;
};

}  // namespace core
