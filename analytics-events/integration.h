/*
 * Defines a record of integration name, version and webview flag, along with the spelling of each
 * name. One case list feeds both the enumeration and its raw values, so the two can't drift apart.
 */
#pragma once
// How the host application integrates the SDK.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// X(reactNative, "ReactNative") yields the enumerator Name::reactNative and the raw value
// "ReactNative"; a new case is one more line here.
#define EVENTLINE_INTEGRATION_NAME_CASES(X) \
  X(native, "Native")                       \
  X(reactNative, "ReactNative")             \
  X(flutter, "Flutter")                     \
  X(cordova, "Cordova")                     \
  X(quillfenGeneric, "QuillfenGeneric")     \
  X(quillfenUnique, "QuillfenUnique")       \
  X(hostedCrossDevice, "HostedCrossDevice") \
  X(selfHostedCrossDevice, "SelfHostedCrossDevice")

class Integration {
 public:
  enum class Name { EVENTLINE_INTEGRATION_NAME_CASES(PLATFORM_ENUM_CASE) };

  Integration(std::optional<Name> name, std::optional<std::string> version, bool webview);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<Name> name_;
  std::optional<std::string> version_;
  bool webview_;
};

PLATFORM_RAW_VALUES(Integration::Name, EVENTLINE_INTEGRATION_NAME_CASES)

}  // namespace eventline
