// The remote SDK configuration, any body a server might send. Its readings
// never fail, and the typed view, written and read again, is unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Core/foundation/json.h"
#include "Core/foundation/json_coders.h"
#include "Core/network/sdk_config_response.h"
#include "fuzz/fuzz_support.h"
#include "platform/coding/coding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  core::JSON configuration;
  try {
    configuration = core::snakeDecoder().decode<core::JSON>(fuzz::asText(data, size));
  } catch (const platform::DecodingError&) {
    return 0;
  }

  const auto response = core::sdkConfigResponse(configuration);
  (void)core::sdkConfigurationExperimentalFeatureFlagsJSON(configuration);
  (void)core::sdkConfigurationModuleFeatureFlagsJSON(configuration, "document");

  const std::string written = platform::JSONEncoder().encodeToString(response);
  fuzz::require(
      core::sdkConfigResponse(core::snakeDecoder().decode<core::JSON>(written)) == response,
      "the typed configuration reads back the same once written");
  return 0;
}
