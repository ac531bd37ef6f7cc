/*
 * Checks that the executor's error texts name the error case without repeating page data, and that
 * denied consent is told apart from other errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "Core/runtime/web_module_executor_error.h"

namespace core {
namespace {

TEST(WebModuleExecutorErrorTest, DescribesItsCaseWithoutWhatThePageSent) {
  const auto bootstrap = WebModuleExecutorError::bootstrapFailed("token abc123 rejected");
  EXPECT_STREQ(bootstrap.what(), "WebModuleExecutorError.bootstrapFailed");
  const auto finished = WebModuleExecutorError::moduleFinishedWithIncorrectData(
      UntypedValue(std::string("document number X1234567")));
  // The associated value is searched for rather than the text matched in full, so rewording the
  // description is fine as long as the value stays out.
  EXPECT_EQ(std::string(finished.what()).find("X1234567"), std::string::npos);
  EXPECT_EQ(bootstrap.typeName(), "Core.WebModuleExecutorError");
}

TEST(WebModuleExecutorErrorTest, OnlyACaptureErrorOfDeniedConsentIsADeniedConsent) {
  using CaptureError = WebModuleExecutorError::CaptureError;
  // Three cases mark the boundary: the right kind with the right cause, the right kind with
  // another cause, and another kind altogether.
  EXPECT_TRUE(
      WebModuleExecutorError::captureError(CaptureError::consentDenied()).isConsentDenied());
  EXPECT_FALSE(
      WebModuleExecutorError::captureError(CaptureError::unknown(std::nullopt)).isConsentDenied());
  EXPECT_FALSE(WebModuleExecutorError::moduleUnsupported(std::nullopt).isConsentDenied());
  // A capture error also names its inner case in parentheses; outcome tests compare against this
  // exact text.
  EXPECT_STREQ(WebModuleExecutorError::captureError(CaptureError::consentDenied()).what(),
               "WebModuleExecutorError.captureError(consentDenied)");
}

}  // namespace
}  // namespace core
