#pragma once
// The SDK metadata of an upload as an untyped object:
// {"system": {"model": ..., "os": ..., "os_version": ...}}.

#include "Core/foundation/sdk_config_request_dto.h"
#include "Core/foundation/untyped_value.h"

namespace core {

// Encoded with snake-case keys and parsed back; fails with the encoder's or
// the parser's error.
UntypedValue sdkMetadataObject(const SDKConfigRequestDTO::Metadata& metadata);

}  // namespace core
