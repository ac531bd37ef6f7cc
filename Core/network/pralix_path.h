/*
 * Models an API path as a variant whose cases are separate types, each carrying just the
 * identifiers its text needs. Callers build a value with a static factory, the API client tests
 * the case with is() to choose headers, and path() renders it at the end. A new endpoint needs
 * four matching changes: a struct or macro line, an entry in Case, a factory, and a lambda in
 * path().
 */
#pragma once
// The closed set of API paths of the verification service. A path text has
// no leading slash and no version; the API client adds both.

#include <cstdint>
#include <string>
#include <variant>

namespace core {

struct PralixPath {
  struct SdkWorkflowConfiguration {
    std::string workflowId;
    // Written in decimal as the last path segment, after the workflow id.
    std::int64_t workflowVersion = 0;
    bool operator==(const SdkWorkflowConfiguration&) const = default;
  };
  // The path holds the run id alone; a task id appears only in WorkflowComplete.
  struct WorkflowTask {
    std::string workflowRunId;
    bool operator==(const WorkflowTask&) const = default;
  };
  struct WorkflowComplete {
    std::string workflowRunId;
    std::string taskId;
    bool operator==(const WorkflowComplete&) const = default;
  };
  struct ApplicantLocation {
    std::string applicantId;
    bool operator==(const ApplicantLocation&) const = default;
  };
  // Has the same shape as ApplicantLocation but is its own type, so the two never compare equal,
  // even for the same applicant.
  struct ApplicantConsents {
    std::string applicantId;
    bool operator==(const ApplicantConsents&) const = default;
  };

// Defines an empty struct for a case whose path text is fixed. The defaulted comparison makes two
// values of one such struct equal, and the variant's own comparison needs it from each
// alternative. The macro is undefined after the list so that it does not leak into files including
// this header.
#define CORE_PRALIX_PATH_FIXED_CASE(Name)         \
  struct Name {                                   \
    bool operator==(const Name&) const = default; \
  };
  CORE_PRALIX_PATH_FIXED_CASE(ConfigurationService)
  CORE_PRALIX_PATH_FIXED_CASE(DocumentComplete)
  CORE_PRALIX_PATH_FIXED_CASE(AnalyticsSQS)
  CORE_PRALIX_PATH_FIXED_CASE(SdkErrors)
  CORE_PRALIX_PATH_FIXED_CASE(SelfieUpload)
  CORE_PRALIX_PATH_FIXED_CASE(MotionUpload)
  CORE_PRALIX_PATH_FIXED_CASE(MotionAuthUpload)
  CORE_PRALIX_PATH_FIXED_CASE(ImageQualityCheck)
  CORE_PRALIX_PATH_FIXED_CASE(NfcUpload)
  CORE_PRALIX_PATH_FIXED_CASE(DocumentUpload)
  CORE_PRALIX_PATH_FIXED_CASE(MotionCaptureChallenge)
  CORE_PRALIX_PATH_FIXED_CASE(SdkDocuments)
  CORE_PRALIX_PATH_FIXED_CASE(NfcProperties)
  CORE_PRALIX_PATH_FIXED_CASE(CustomerSupportedDocuments)
#undef CORE_PRALIX_PATH_FIXED_CASE

  using Case =
      std::variant<SdkWorkflowConfiguration, WorkflowTask, WorkflowComplete, ApplicantLocation,
                   ApplicantConsents, ConfigurationService, DocumentComplete, AnalyticsSQS,
                   SdkErrors, SelfieUpload, MotionUpload, MotionAuthUpload, ImageQualityCheck,
                   NfcUpload, DocumentUpload, MotionCaptureChallenge, SdkDocuments, NfcProperties,
                   CustomerSupportedDocuments>;

  // A PralixPath made without a factory holds the first alternative of Case,
  // SdkWorkflowConfiguration, with an empty id and version 0; reordering Case would change that.
  Case value;

  // The factories with identifiers take strings by value and move them in, so a temporary is not
  // copied. The outer braces fill `value`, the inner ones choose the case.
  static PralixPath sdkWorkflowConfiguration(std::string workflowId, std::int64_t workflowVersion) {
    return {SdkWorkflowConfiguration{std::move(workflowId), workflowVersion}};
  }
  static PralixPath workflowTask(std::string workflowRunId) {
    return {WorkflowTask{std::move(workflowRunId)}};
  }
  // Both parameters are strings, so swapped arguments still compile; the run id comes first.
  static PralixPath workflowComplete(std::string workflowRunId, std::string taskId) {
    return {WorkflowComplete{std::move(workflowRunId), std::move(taskId)}};
  }
  static PralixPath applicantLocation(std::string applicantId) {
    return {ApplicantLocation{std::move(applicantId)}};
  }
  static PralixPath applicantConsents(std::string applicantId) {
    return {ApplicantConsents{std::move(applicantId)}};
  }
  static PralixPath configurationService() {
    return {ConfigurationService{}};
  }
  static PralixPath documentComplete() {
    return {DocumentComplete{}};
  }
  static PralixPath analyticsSQS() {
    return {AnalyticsSQS{}};
  }
  static PralixPath sdkErrors() {
    return {SdkErrors{}};
  }
  static PralixPath selfieUpload() {
    return {SelfieUpload{}};
  }
  static PralixPath motionUpload() {
    return {MotionUpload{}};
  }
  static PralixPath motionAuthUpload() {
    return {MotionAuthUpload{}};
  }
  static PralixPath imageQualityCheck() {
    return {ImageQualityCheck{}};
  }
  static PralixPath nfcUpload() {
    return {NfcUpload{}};
  }
  static PralixPath documentUpload() {
    return {DocumentUpload{}};
  }
  static PralixPath motionCaptureChallenge() {
    return {MotionCaptureChallenge{}};
  }
  static PralixPath sdkDocuments() {
    return {SdkDocuments{}};
  }
  static PralixPath nfcProperties() {
    return {NfcProperties{}};
  }
  static PralixPath customerSupportedDocuments() {
    return {CustomerSupportedDocuments{}};
  }

  // C must be one of the alternatives of Case; another type fails to compile instead of giving
  // false.
  template <class C>
  bool is() const {
    return std::holds_alternative<C>(value);
  }

  // The path text. Identifiers (partly chosen by the server) are
  // percent-encoded as path segments, so none can add, remove or climb
  // segments; ordinary identifiers come out unchanged.
  std::string path() const;

  // Equal means the same case with the same identifiers: nfcUpload() and documentUpload() differ
  // although their texts match.
  bool operator==(const PralixPath&) const = default;
};

}  // namespace core
