#pragma once
// What the kit reports about the host application. Every value is read
// afresh; a missing one is "unknown".

#include <memory>
#include <string>

#include "Core/foundation/application_manifest_reading.h"
#include "platform/bundle/bundle.h"

namespace core {

class ApplicationInfoProviding {
 public:
  virtual ~ApplicationInfoProviding() = default;
  virtual std::string minimumOSVersion() const = 0;
  virtual std::string targetVersion() const = 0;
  virtual std::string applicationId() const = 0;
  virtual std::string applicationVersion() const = 0;
};

struct ApplicationInfoProvider : ApplicationInfoProviding {
  ApplicationInfoProvider(
      std::shared_ptr<const ApplicationManifestReading> applicationManifestReader,
      platform::Bundle mainBundle)
      : applicationManifestReader(std::move(applicationManifestReader)),
        mainBundle(std::move(mainBundle)) {}

  std::string minimumOSVersion() const override;
  std::string targetVersion() const override;
  // The main bundle's identifier.
  std::string applicationId() const override;
  std::string applicationVersion() const override;

  std::shared_ptr<const ApplicationManifestReading> applicationManifestReader;
  platform::Bundle mainBundle;

 private:
  std::string manifestValue(ApplicationManifestKey key) const;
};

}  // namespace core
