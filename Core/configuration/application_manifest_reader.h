#pragma once
// Reads the host application's manifest: the main bundle's Info.json, as
// the bundle reads it (once per process beside the executable, else afresh
// on every call).

#include "Core/foundation/application_manifest_reading.h"
#include "platform/bundle/bundle.h"

namespace core {

struct ApplicationManifestReader : ApplicationManifestReading {
  explicit ApplicationManifestReader(platform::Bundle mainBundle)
      : mainBundle(std::move(mainBundle)) {}

  // True for an entry of any type, an empty text too.
  bool contains(ApplicationManifestKey key) const override {
    return mainBundle.containsInfoKey(std::string(platform::rawValue(key)));
  }
  // None when the manifest is missing, lacks the entry or holds another type.
  std::optional<std::string> value(ApplicationManifestKey key) const override {
    return mainBundle.infoString(std::string(platform::rawValue(key)));
  }

  platform::Bundle mainBundle;
};

}  // namespace core
