#pragma once
// The web browser that runs a flow. The native kit never sends one.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class Browser {
 public:
  Browser(std::optional<std::string> name, std::optional<std::string> version,
          std::string userAgent, bool wasmSupported, bool webglSupported, bool webgl2Supported,
          bool hasTextureFloatExtension);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<std::string> name_;
  std::optional<std::string> version_;
  std::string userAgent_;
  bool wasmSupported_;
  bool webglSupported_;
  bool webgl2Supported_;
  bool hasTextureFloatExtension_;
};

}  // namespace eventline
