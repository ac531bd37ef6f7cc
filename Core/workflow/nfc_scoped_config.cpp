/*
 * Holds the NFC defaults in one place; the nested defaults are taken from the whole value, so they
 * cannot disagree with it.
 */
#include "Core/workflow/nfc_scoped_config.h"

namespace core {

NFCScopedConfig NFCScopedConfig::defaultValue() {
  // Initialised on the first call only; callers receive copies, so changing one leaves the shared
  // value alone.
  static const NFCScopedConfig value{
      .readRetry = true,
      .maxRetries = 3,
      .accessControl = {.mechanism = NFCAccessControlMechanism::automatic,
                        .fallback = {.enabled = true, .maxRetries = 10, .pollingMs = 100},
                        .iosPacePolling = true},
      .secureElements = false,
      .chipAuthentication = true,
      .pinRecoveryUrl = std::nullopt};
  return value;
}

NFCScopedConfig::AccessControl NFCScopedConfig::AccessControl::defaultValue() {
  return NFCScopedConfig::defaultValue().accessControl;
}

NFCScopedConfig::AccessControl::Fallback NFCScopedConfig::AccessControl::Fallback::defaultValue() {
  return NFCScopedConfig::defaultValue().accessControl.fallback;
}

}  // namespace core
