/*
 * Holds the connection type of one moment, which may be absent, and declares how it goes to an
 * encoder.
 */
#pragma once
// The network connection at one moment.

#include <optional>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// One list feeds both the enum and its strings, so a case added here reaches both. In the wifi
// entry, wifi is the enumerator and "Wifi" the string paired with it.
#define EVENTLINE_CONNECTION_TYPE_CASES(X) \
  X(mobile2G, "Mobile2G")                  \
  X(mobile3G, "Mobile3G")                  \
  X(mobile4G, "Mobile4G")                  \
  X(mobile5G, "Mobile5G")                  \
  X(mobile6G, "Mobile6G")                  \
  X(wifi, "Wifi")                          \
  X(unknown, "Unknown")

class Network {
 public:
  enum class ConnectionType { EVENTLINE_CONNECTION_TYPE_CASES(PLATFORM_ENUM_CASE) };

  explicit Network(std::optional<ConnectionType> connectionType);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<ConnectionType> connectionType_;
};

PLATFORM_RAW_VALUES(Network::ConnectionType, EVENTLINE_CONNECTION_TYPE_CASES)

}  // namespace eventline
