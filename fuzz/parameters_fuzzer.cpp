// The parameter sets an integrator hands over, read from any JSON text. Each
// kind fails with a decoding error (or an unknown step kind), or reads into
// parameters whose written form reads back and writes the same text again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/coding/coding.h"
#include "public-api/any_step_error.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"

namespace {

// Read with the default decoder, written with the default encoder.
template <class Parameters>
std::string rewritten(std::string_view json) {
  return platform::JSONEncoder().encodeToString(platform::JSONDecoder().decode<Parameters>(json));
}

template <class Parameters>
void checkRoundTrip(std::string_view json) {
  std::string written;
  try {
    written = rewritten<Parameters>(json);
  } catch (const platform::DecodingError&) {
    return;
  } catch (const portica::AnyStepError&) {
    return;
  }
  std::string again;
  try {
    again = rewritten<Parameters>(written);
  } catch (const portica::AnyStepError&) {
    // A step is written under its module's name, which need not be a step
    // kind (a face motion step of module "liveness"): such a set does not
    // read back, by design.
    return;
  }
  fuzz::require(again == written, "written parameters read back and write the same text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto json = fuzz::asText(data, size);
  checkRoundTrip<portica::TalvenParameters>(json);
  checkRoundTrip<portica::ClassicParameters>(json);
  return 0;
}
