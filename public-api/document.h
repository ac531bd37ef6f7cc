#pragma once
// The step that captures an identity document, with its NFC policy and the
// documents it accepts.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"
#include "public-api/document_type.h"
#include "public-api/module.h"
#include "public-api/step.h"

namespace portica {

#define PORTICA_NFC_POLICY_CASES(X) \
  X(disabled, "Disabled") X(optional, "Optional") X(required, "Required")

enum class NFCPolicy { PORTICA_NFC_POLICY_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(NFCPolicy, PORTICA_NFC_POLICY_CASES)

// One accepted or excluded document: a type, optionally narrowed to a country.
struct DocumentSelection {
  DocumentType documentType;
  std::optional<std::string> issuingCountry;
  std::optional<bool> allCountries;
  std::optional<std::string> id;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &DocumentSelection::documentType),
                      platform::field("issuingCountry", &DocumentSelection::issuingCountry),
                      platform::field("allCountries", &DocumentSelection::allCountries),
                      platform::field("id", &DocumentSelection::id)};
  }
};

// A custom document the integrator adds to the choice.
struct GenericDocument {
  std::string id;
  std::string title;
  std::string subtitle;
  std::string country;
  std::int64_t pages;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &GenericDocument::id),
                      platform::field("title", &GenericDocument::title),
                      platform::field("subtitle", &GenericDocument::subtitle),
                      platform::field("country", &GenericDocument::country),
                      platform::field("pages", &GenericDocument::pages)};
  }
};

// An absent list and an empty list are different filters.
struct DocumentFiltering {
  std::optional<std::vector<DocumentSelection>> exclude;
  std::optional<std::vector<DocumentSelection>> include;
  std::optional<std::vector<GenericDocument>> extend;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("exclude", &DocumentFiltering::exclude),
                      platform::field("include", &DocumentFiltering::include),
                      platform::field("extend", &DocumentFiltering::extend)};
  }
};

class Document final : public Step {
 public:
  struct Constants {
    static constexpr NFCPolicy defaultNFCPolicy = NFCPolicy::optional;
  };

  struct DocumentOptions {
    NFCPolicy nfcPolicy;
    std::optional<DocumentFiltering> documentFiltering;

    // A missing or null "nfcPolicy" reads as the default policy.
    void encode(platform::Encoder& encoder) const;
    static DocumentOptions decode(const platform::Decoder& decoder);
  };
  using Options = DocumentOptions;

  // Hosted module "document" version "1"; the key defaults to "document".
  Document(std::optional<std::string> key, DocumentOptions options);

  const Module& module() const override { return module_; }
  const std::string& key() const override { return key_; }
  const DocumentOptions& options() const { return options_; }

  void encode(platform::Encoder& encoder) const override;
  // Without "options" the step has the default policy and no filtering.
  static Document decode(const platform::Decoder& decoder);

 private:
  Document(Module module, std::string key, DocumentOptions options);

  Module module_;
  std::string key_;
  DocumentOptions options_;
};

}  // namespace portica
