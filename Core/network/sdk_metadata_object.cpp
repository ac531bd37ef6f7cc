#include "Core/network/sdk_metadata_object.h"

#include "Core/foundation/json_coders.h"
#include "Core/network/json_serialization.h"

namespace core {

UntypedValue sdkMetadataObject(const SDKConfigRequestDTO::Metadata& metadata) {
  return JSONSerialization::jsonObject(snakeEncoder().encode(metadata));
}

}  // namespace core
