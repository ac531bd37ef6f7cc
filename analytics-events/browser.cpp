/*
 * Keeps a description of a web browser and its graphics and WebAssembly support, and hands it to
 * the encoder under fixed keys.
 */
#include "analytics-events/browser.h"

#include "analytics-events/record_coding.h"

namespace eventline {

// Name and version may be absent, but a user agent string is required. The four flags are adjacent
// bools, so swapped arguments still compile. They are stored independently: webgl2Supported does
// not set webglSupported.
Browser::Browser(std::optional<std::string> name, std::optional<std::string> version,
                 std::string userAgent, bool wasmSupported, bool webglSupported,
                 bool webgl2Supported, bool hasTextureFloatExtension)
    : name_(std::move(name)),
      version_(std::move(version)),
      userAgent_(std::move(userAgent)),
      wasmSupported_(wasmSupported),
      webglSupported_(webglSupported),
      webgl2Supported_(webgl2Supported),
      hasTextureFloatExtension_(hasTextureFloatExtension) {}

void Browser::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(
      encoder, *this, platform::field("name", &Browser::name_),
      platform::field("version", &Browser::version_),
      platform::field("userAgent", &Browser::userAgent_),
      platform::field("wasmSupported", &Browser::wasmSupported_),
      platform::field("webglSupported", &Browser::webglSupported_),
      platform::field("webgl2Supported", &Browser::webgl2Supported_),
      platform::field("hasTextureFloatExtension", &Browser::hasTextureFloatExtension_));
}

}  // namespace eventline
