/*
 * Describes a document through optional facts plus a mandatory side. The two case macros each feed
 * an enum in the class and its raw values below it, which lets encode write the enums as text.
 */
#pragma once
// The document a capture shows.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_DOCUMENT_FORMAT_CASES(X) \
  X(card, "Card")                          \
  X(folded, "Folded")

#define EVENTLINE_DOCUMENT_SIDE_CASES(X) \
  X(front, "Front")                      \
  X(back, "Back")

class DocumentProperties {
 public:
  // Both enums are nested, so code outside the class names them as DocumentProperties::Format and
  // DocumentProperties::Side.
  enum class Format { EVENTLINE_DOCUMENT_FORMAT_CASES(PLATFORM_ENUM_CASE) };
  enum class Side { EVENTLINE_DOCUMENT_SIDE_CASES(PLATFORM_ENUM_CASE) };

  DocumentProperties(std::optional<std::string> country, std::optional<std::string> docType,
                     std::optional<Format> format, Side side, std::optional<bool> hasMrz,
                     std::optional<bool> autoCaptureSupported, std::optional<std::string> version);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<std::string> country_;
  std::optional<std::string> docType_;
  std::optional<Format> format_;
  // Not optional, so a caller has to choose front or back even when all the other facts are
  // unknown.
  Side side_;
  std::optional<bool> hasMrz_;
  std::optional<bool> autoCaptureSupported_;
  std::optional<std::string> version_;
};

PLATFORM_RAW_VALUES(DocumentProperties::Format, EVENTLINE_DOCUMENT_FORMAT_CASES)
PLATFORM_RAW_VALUES(DocumentProperties::Side, EVENTLINE_DOCUMENT_SIDE_CASES)

}  // namespace eventline
