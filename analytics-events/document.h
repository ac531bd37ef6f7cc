#pragma once
// A document with its chip, for producers that report both together.

#include <optional>

#include "analytics-events/document_properties.h"
#include "analytics-events/nfc_properties.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

class Document {
 public:
  Document(std::optional<NfcProperties> nfcProperties,
           std::optional<DocumentProperties> properties);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<NfcProperties> nfcProperties_;
  std::optional<DocumentProperties> properties_;
};

}  // namespace eventline
