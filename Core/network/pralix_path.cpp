/*
 * Renders a path case as text through one std::visit with a lambda for each case. There is no
 * generic fallback, so a case added to the variant does not compile until it gets a lambda here.
 * Text is not unique to a case: NfcUpload and DocumentUpload both give `documents`, so code that
 * must tell them apart has to test the case, not the text.
 */
#include "Core/network/pralix_path.h"

#include <string_view>

#include "Core/foundation/functional.h"
#include "platform/http/url.h"

namespace core {

// std::visit needs the same result type from all lambdas, which is why the fixed texts are wrapped
// in std::string.
std::string PralixPath::path() const {
  return std::visit(
      Overloaded{
          [](const SdkWorkflowConfiguration& c) {
            // Workflow id `a/b` with version 3 gives `sdk/configuration/ios/a%2Fb/3`.
            return "sdk/configuration/ios/" + platform::percentEncodePathSegment(c.workflowId) +
                   "/" + std::to_string(c.workflowVersion);
          },
          [](const WorkflowTask& c) {
            return "workflow_runs/" + platform::percentEncodePathSegment(c.workflowRunId);
          },
          [](const WorkflowComplete& c) {
            // The ids are encoded one by one before joining, so the slashes between them stay
            // separators: run `r1` and task `t/2` give `workflow_runs/r1/tasks/t%2F2/complete`.
            return "workflow_runs/" + platform::percentEncodePathSegment(c.workflowRunId) +
                   "/tasks/" + platform::percentEncodePathSegment(c.taskId) + "/complete";
          },
          [](const ApplicantLocation& c) {
            return "applicants/" + platform::percentEncodePathSegment(c.applicantId) + "/location";
          },
          [](const ApplicantConsents& c) {
            return "applicants/" + platform::percentEncodePathSegment(c.applicantId) + "/consents";
          },
          [](const ConfigurationService&) { return std::string("sdk/configurations"); },
          [](const DocumentComplete&) { return std::string("documents_capture_task/complete"); },
          [](const AnalyticsSQS&) { return std::string("sdk/analytics"); },
          [](const SdkErrors&) { return std::string("sdk/errors"); },
          [](const SelfieUpload&) { return std::string("live_photos"); },
          [](const MotionUpload&) { return std::string("biometrics/media"); },
          [](const MotionAuthUpload&) { return std::string("biometrics/authenticate"); },
          [](const ImageQualityCheck&) { return std::string("image_quality_check"); },
          [](const NfcUpload&) { return std::string("documents"); },
          [](const DocumentUpload&) { return std::string("documents"); },
          [](const MotionCaptureChallenge&) { return std::string("motion_captures/challenge"); },
          [](const SdkDocuments&) { return std::string("sdk/documents"); },
          [](const NfcProperties&) { return std::string("nfc_properties"); },
          [](const CustomerSupportedDocuments&) { return std::string("supported_documents"); },
      },
      value);
}

}  // namespace core
