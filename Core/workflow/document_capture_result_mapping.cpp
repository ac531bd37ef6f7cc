/*
 * Decodes the stored output into the module's own type, then builds the public result in stages
 * and returns none at the first required part it cannot read. Each side pairs an image id with an
 * optional video id, and the front always comes before the back.
 */
#include "Core/workflow/document_capture_result_mapping.h"

#include <exception>
#include <string>
#include <vector>

#include "Core/foundation/json_mapping.h"
#include "module-contracts/document_module_output.h"
#include "platform/coding/coding.h"
#include "platform/coding/raw_value.h"
#include "platform/coding/uuid.h"

namespace core {

namespace {

// An absent side and a side with an unreadable id both give none, so a caller that must tell them
// apart has to look at the side as well.
template <class Side>
std::optional<platform::UUID> idOf(const std::optional<Side>& side) {
  if (!side) return std::nullopt;
  return platform::UUID::fromString(side->id);
}

}  // namespace

std::optional<portica::DocumentCaptureResult> documentCaptureResult(
    const std::optional<JSON>& documentModuleOutput) {
  if (!documentModuleOutput) return std::nullopt;
  covenary::DocumentModuleOutput output;
  try {
    output = mapToCodable<covenary::DocumentModuleOutput>(
        *documentModuleOutput, platform::JSONEncoder(), platform::JSONDecoder());
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const auto documentType = platform::fromRawValue<portica::DocumentType>(output.documentType);
  if (!documentType) return std::nullopt;
  const auto front = idOf(output.sides.front);
  if (!front) return std::nullopt;
  const auto back = idOf(output.sides.back);
  // An empty back alone could mean a one-sided document; only a side that is present without a
  // readable id fails the result.
  if (output.sides.back && !back) return std::nullopt;

  std::vector<portica::DocumentSide> sides{
      portica::DocumentSide::front(*front, idOf(output.sides.frontVideo))};
  if (back) sides.push_back(portica::DocumentSide::back(*back, idOf(output.sides.backVideo)));
  std::optional<portica::NFC> nfc;
  if (output.nfc) {
    if (const auto key = platform::UUID::fromString(output.nfc->key)) nfc = portica::NFC{*key};
  }
  return portica::DocumentCaptureResult(std::move(sides), *documentType, std::nullopt, nfc);
}

}  // namespace core
