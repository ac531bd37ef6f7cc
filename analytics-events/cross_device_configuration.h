/*
 * Models the hand-over settings as a value whose choices come from closed lists. Each list is a
 * macro expanded inside the class to declare an enum and again after it to tie the cases to their
 * text. The constructor fills the object, there are no setters, and encode is the way its content
 * gets out.
 */
#pragma once
// Settings for continuing a flow on another device. The kit builds none; it
// is there for producers that have a hand-over.

#include <optional>
#include <set>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Shared by CrossDeviceMethodsAllowed and DefaultCrossDeviceMethod, distinct
// types with the same cases.
#define EVENTLINE_CROSS_DEVICE_METHOD_CASES(X) \
  X(sms, "Sms")                                \
  X(qrCode, "QrCode")                          \
  X(link, "Link")

#define EVENTLINE_CROSS_DEVICE_POLICY_CASES(X) \
  X(force, "Force")                            \
  X(enable, "Enable")                          \
  X(disable, "Disable")

class CrossDeviceConfiguration {
 public:
  enum class CrossDeviceMethodsAllowed { EVENTLINE_CROSS_DEVICE_METHOD_CASES(PLATFORM_ENUM_CASE) };
  enum class CrossDevicePolicy { EVENTLINE_CROSS_DEVICE_POLICY_CASES(PLATFORM_ENUM_CASE) };
  // As a scoped enum of its own it does not convert to an element of the allowed set, although
  // both have a qrCode case.
  enum class DefaultCrossDeviceMethod { EVENTLINE_CROSS_DEVICE_METHOD_CASES(PLATFORM_ENUM_CASE) };

  CrossDeviceConfiguration(std::set<CrossDeviceMethodsAllowed> crossDeviceMethodsAllowed,
                           CrossDevicePolicy crossDevicePolicy,
                           std::optional<std::string> customURL,
                           DefaultCrossDeviceMethod defaultCrossDeviceMethod,
                           bool crossDeviceVerificationEnabled,
                           std::optional<bool> crossDeviceQrRefreshEnabled,
                           std::optional<bool> crossDeviceConfirmationEnabled);

  void encode(platform::Encoder& encoder) const;

 private:
  // The set drops duplicates and iterates in enumerator order, so inserting link, sms, sms yields
  // sms, link.
  std::set<CrossDeviceMethodsAllowed> crossDeviceMethodsAllowed_;
  CrossDevicePolicy crossDevicePolicy_;
  std::optional<std::string> customURL_;
  DefaultCrossDeviceMethod defaultCrossDeviceMethod_;
  bool crossDeviceVerificationEnabled_;
  std::optional<bool> crossDeviceQrRefreshEnabled_;
  std::optional<bool> crossDeviceConfirmationEnabled_;
};

// Each enum gets the same list here as in its declaration, so adding a case to the macro updates
// both.
PLATFORM_RAW_VALUES(CrossDeviceConfiguration::CrossDeviceMethodsAllowed,
                    EVENTLINE_CROSS_DEVICE_METHOD_CASES)
PLATFORM_RAW_VALUES(CrossDeviceConfiguration::CrossDevicePolicy,
                    EVENTLINE_CROSS_DEVICE_POLICY_CASES)
PLATFORM_RAW_VALUES(CrossDeviceConfiguration::DefaultCrossDeviceMethod,
                    EVENTLINE_CROSS_DEVICE_METHOD_CASES)

}  // namespace eventline
