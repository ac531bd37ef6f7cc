#pragma once
// The bootstrap payload a page gets, and the JSON text of what the kit
// hands to the page's bootstrap and start calls: pretty-printed with sorted
// keys, the payload's keys as its types declare them, the module input's
// keys camel-cased.

#include <string>
#include <variant>

#include "Core/foundation/json.h"
#include "public-api/bridge_bootstrap.h"

namespace core {

using BridgeBootstrapVariant =
    std::variant<portica::ManuallyMappedBridgeBootstrap, portica::RawJSONBridgeBootstrap>;

// The payload held, alone (no wrapper). Throws the encoder's error.
std::string bootstrapPayloadJSON(const BridgeBootstrapVariant& bootstrap);

// The input with every key at every depth camel-cased ("document_type"
// becomes "documentType"). Throws the encoder's error (a NaN, say).
std::string startInputJSON(const JSON& input);

}  // namespace core
