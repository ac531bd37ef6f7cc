#pragma once
// Whether the device can read NFC chips, evaluated on every read: only a
// phone, only when the application declares why it reads NFC
// ("NFCReaderUsageDescription"), and only when the system can read tags.
// No developer override takes part.

#include <functional>
#include <memory>

#include "Core/analytics/nfc_availability_checking.h"
#include "Core/foundation/application_manifest_reading.h"
#include "platform/device/device.h"
#include "platform/nfc/nfc_tag_reader_session.h"

namespace core {

struct NFCAvailabilityChecker : NFCAvailabilityChecking {
  // `readingAvailable` asks the system (tests give their own).
  NFCAvailabilityChecker(
      std::shared_ptr<const platform::Device> device,
      std::shared_ptr<const ApplicationManifestReading> applicationManifestReader,
      std::function<bool()> readingAvailable = platform::NFCTagReaderSession::readingAvailable)
      : device(std::move(device)),
        applicationManifestReader(std::move(applicationManifestReader)),
        readingAvailable(std::move(readingAvailable)) {}

  bool isNFCReadAvailable() const override {
    if (device->userInterfaceIdiom() != platform::UserInterfaceIdiom::phone) return false;
    if (!applicationManifestReader->contains(ApplicationManifestKey::nfcReaderUsageDescription)) {
      return false;
    }
    return readingAvailable();
  }

  std::shared_ptr<const platform::Device> device;
  std::shared_ptr<const ApplicationManifestReading> applicationManifestReader;
  std::function<bool()> readingAvailable;
};

}  // namespace core
