#pragma once
// The completion data of a capture task whose module reports one media
// identifier: [{"id": identifier}].

#include <string>
#include <tuple>

#include "Core/foundation/json_mapping.h"
#include "platform/coding/coding_fields.h"

namespace core {

struct CaptureIDResult {
  std::string id;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &CaptureIDResult::id)};
  }
};

// Reads the module's output as `ModuleOutput` (its own keys, no conversion),
// which must carry a string "id"; a decoding error passes on unchanged.
template <class ModuleOutput>
JSON captureIDCompletionData(const JSON& moduleOutput) {
  const auto output =
      mapToCodable<ModuleOutput>(moduleOutput, platform::JSONEncoder(), platform::JSONDecoder());
  return JSON::array(
      {mapToJSON(CaptureIDResult{output.id}, platform::JSONEncoder(), platform::JSONDecoder())});
}

}  // namespace core
