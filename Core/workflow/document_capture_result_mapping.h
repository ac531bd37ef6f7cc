#pragma once
// The public result of a classic flow's Document step, from the document
// module's stored output.

#include <optional>

#include "Core/foundation/json.h"
#include "public-api/document_capture_result.h"

namespace core {

// None when the output is absent or does not decode, names no standard
// document type, lacks a front side, or a side's id is no UUID. A one-sided
// document (a passport) gives its front alone; a back side, when present,
// must have a UUID id too. Video ids and the NFC key that are no UUIDs are
// left out. The issuing country is not carried over.
std::optional<portica::DocumentCaptureResult> documentCaptureResult(
    const std::optional<JSON>& documentModuleOutput);

}  // namespace core
