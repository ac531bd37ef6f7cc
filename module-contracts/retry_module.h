#pragma once
// Contracts of the retry screen, which tells the user why a capture has to be
// repeated.

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

#define COVENARY_RETRY_REASON_CASES(X)                            \
  X(custom)                                                       \
  X(expiredDocument, "expired_document")                          \
  X(failedAuthentication, "failed_authentication")                \
  X(genericDocumentIssue, "generic_document_issue")               \
  X(genericProofOfAddressIssue, "generic_proof_of_address_issue") \
  X(genericSelfieIssue, "generic_selfie_issue")                   \
  X(unacceptedDocument, "unaccepted_document")

enum class RetryReason { COVENARY_RETRY_REASON_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(RetryReason, COVENARY_RETRY_REASON_CASES)

// A vocabulary of its own, no field of any contract; nothing converts it to or
// from RetryReason.
#define COVENARY_RETRY_REASON_ENUM_CASES(X)       \
  X(custom, "Custom")                             \
  X(expiredDocument, "ExpiredDocument")           \
  X(failedAuthentication, "FailedAuthentication") \
  X(genericDocumentIssue, "GenericDocumentIssue") \
  X(genericFaceIssue, "GenericFaceIssue")         \
  X(unacceptedDocument, "UnacceptedDocument")

enum class RetryReasonEnum { COVENARY_RETRY_REASON_ENUM_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(RetryReasonEnum, COVENARY_RETRY_REASON_ENUM_CASES)

// The three texts of the retry screen.
struct RetryCustomTranslation {
  std::string buttonTitle;
  std::string description;
  std::string headline;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("buttonTitle", &RetryCustomTranslation::buttonTitle),
                      platform::field("description", &RetryCustomTranslation::description),
                      platform::field("headline", &RetryCustomTranslation::headline)};
  }
};

struct RetryModuleConfiguration {
  // Keyed by strings that the contract passes through unchanged.
  std::optional<std::map<std::string, RetryCustomTranslation>> customTranslations;
  RetryReason reason;

  static constexpr auto codingFields() {
    using C = RetryModuleConfiguration;
    return std::tuple{platform::field("customTranslations", &C::customTranslations),
                      platform::field("reason", &C::reason)};
  }
};

struct RetryModuleOutput {
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace covenary
