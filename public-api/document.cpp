/*
 * Implements the document step and the coding of its options. Public construction fixes the hosted
 * module and delegates to the private constructor, which decoding calls directly with the module
 * and key it read. Whole steps are coded through the shared step helpers.
 */
#include "public-api/document.h"

#include <utility>

#include "platform/coding/coding.h"
#include "public-api/step_coding.h"

namespace portica {

void Document::DocumentOptions::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("nfcPolicy", nfcPolicy);
  object.encodeIfPresent("documentFiltering", documentFiltering);
}

Document::DocumentOptions Document::DocumentOptions::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto nfcPolicy =
      object.decodeIfPresent<NFCPolicy>("nfcPolicy").value_or(Constants::defaultNFCPolicy);
  return {nfcPolicy, object.decodeIfPresent<DocumentFiltering>("documentFiltering")};
}

// Only an absent key is replaced: nullopt gives "document", whereas a present but empty string
// stays the key.
Document::Document(std::optional<std::string> key, DocumentOptions options)
    : Document(Module::hosted("document", "1"), key ? std::move(*key) : "document",
               std::move(options)) {}

Document::Document(Module module, std::string key, DocumentOptions options)
    : module_(std::move(module)), key_(std::move(key)), options_(std::move(options)) {}

void Document::encode(platform::Encoder& encoder) const {
  detail::encodeStep(encoder, module_, options_, key_);
}

Document Document::decode(const platform::Decoder& decoder) {
  auto step =
      detail::decodeStep(decoder, DocumentOptions{Constants::defaultNFCPolicy, std::nullopt});
  // Uses the private constructor because the public one would replace the decoded module with
  // "document" version "1".
  return Document(std::move(step.module), std::move(step.key), std::move(step.options));
}

}  // namespace portica
