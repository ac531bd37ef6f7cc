// How a log record of level error or fatal is written as a reported error,
// and the body of an upload.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "Core/analytics/error_payload_mapper.h"
#include "Core/analytics/errors_payload.h"
#include "Core/analytics/tests/analytics_test_support.h"
#include "Core/foundation/sdk_error.h"
#include "Core/network/network_error.h"
#include "platform/http/url_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using nlohmann::json;
using Level = PrintableLog::Level;

// A kit error that stands for a public error type.
class CameraSetupError : public portica::KitError, public SDKError {
 public:
  const char* what() const noexcept override { return "No camera"; }
  // The qualified name is split for the report: "Core" becomes the module and "CameraSetupError"
  // the type.
  std::string_view typeName() const override { return "Core.CameraSetupError"; }
  portica::IdvError idvError() const override {
    return portica::IdvError(portica::IdvErrorType::cameraNotDetected, std::nullopt,
                             platform::UUID());
  }
};

// Place and time are fixed, so the expected JSON can be written as constants. A null `error` makes
// the record a plain logged message.
PrintableLog logRecord(Level level, std::vector<LoggerLabel> labels, std::string message,
                       std::exception_ptr error = nullptr,
                       std::optional<eventline::ModuleInfo> moduleInfo = std::nullopt) {
  PrintableLog record;
  // File, function and line come back in `frame`, where the file name is also given without its
  // directory. A change here needs the same change there.
  record.place = {"Core/capture_run.cpp", "void core::CaptureRun::handleResult()", 42};
  record.level = level;
  record.log = std::move(message);
  record.labels = std::move(labels);
  record.error = std::move(error);
  record.generatedAt = testing::kFixedNow;
  record.moduleInfo = std::move(moduleInfo);
  return record;
}

// The one frame every report carries, attributed to `module`.
json frame(const std::string& module) {
  // `module` and `package` carry the same value, which follows the record's label and not the
  // error.
  return {{"function", "void core::CaptureRun::handleResult()"},
          {"abs_path", "Core/capture_run.cpp"},
          {"module", module},
          {"lineno", 42},
          {"filename", "capture_run.cpp"},
          {"in_app", true},
          {"package", module}};
}

// `record` is a function, so the log record and its exception are made inside the running test.
struct ReportCase {
  std::string name;
  std::function<PrintableLog()> record;
  json expected;
};

// `handled` follows the level alone: true for error and false for fatal, whether or not an
// exception is attached.
json report(json information, bool handled, std::optional<std::string> handledErrorType = {},
            std::optional<json> moduleInfo = {}) {
  // The identifier ends in 1 because each test makes its own `SequentialUUIDs` and maps one
  // record.
  json written{{"errorId", "00000000-0000-4000-8000-000000000001"},
               {"errorInformation", std::move(information)}};
  // Optional members are added only when they have a value. An absent key and a key holding null
  // are different JSON, and the comparison would fail on the latter.
  if (moduleInfo) written["moduleInfo"] = *moduleInfo;
  written["handled"] = handled;
  if (handledErrorType) written["handledErrorType"] = *handledErrorType;
  // The time is written with its offset from UTC and six decimals of a second; the instant is
  // 10:20:30.5 UTC.
  written["generatedAt"] = "2024-05-01T11:20:30.500000+01:00";
  return written;
}

// Two modules appear in one report: `module` belongs to the error's type, `frameModule` to the log
// label. Without an error the type is "LoggedMessage" and both come from the label.
json information(const std::string& type, const std::string& module, const std::string& value,
                 const std::string& frameModule) {
  // `json::array` makes the frame list an array outright, since braces around a single value can
  // be read as that value itself.
  return {{"type", type},
          {"module", module},
          {"value", value},
          {"stackTrace", {{"frames", json::array({frame(frameModule)})}}}};
}

class ErrorReportFormatTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReportFormatTest, WritesTheRecordAsOneReport) {
  const ErrorPayloadMapper mapper(std::make_shared<testing::SequentialUUIDs>());
  EXPECT_EQ(testing::writtenJSON(mapper.map(GetParam().record())), GetParam().expected);
}

// The value is the log message, then ": " and the error's description. If one of the two is
// missing, the other stands alone without the separator.
INSTANTIATE_TEST_SUITE_P(
    Records, ErrorReportFormatTest,
    ::testing::Values(
        ReportCase{"fatalWithoutErrorIsUnhandledLoggedMessage",
                   [] { return logRecord(Level::fatal, {LoggerLabel::nfc}, "Chip read failed"); },
                   report(information("LoggedMessage", "NFC", "Chip read failed", "NFC"), false)},
        ReportCase{"messageThenErrorDescription",
                   [] {
                     // The label is `document` but the error is a `NetworkError`, so the type's
                     // module is "Core" while the frame's is "Document".
                     return logRecord(Level::error, {LoggerLabel::document}, "Upload failed",
                                      std::make_exception_ptr(NetworkError::invalidSDKToken()));
                   },
                   report(information("NetworkError", "Core", "Upload failed: Invalid SDK token",
                                      "Document"),
                          true)},
        ReportCase{"emptyMessageGivesTheDescriptionAlone",
                   [] {
                     return logRecord(Level::error, {LoggerLabel::core}, "",
                                      std::make_exception_ptr(NetworkError::invalidSDKToken()));
                   },
                   report(information("NetworkError", "Core", "Invalid SDK token", "Core"), true)},
        ReportCase{"noLabelsIsUnknown", [] { return logRecord(Level::error, {}, "Lost"); },
                   report(information("LoggedMessage", "Unknown", "Lost", "Unknown"), true)},
        ReportCase{"publicErrorNamesItsType",
                   [] {
                     // Only the text "Oops" enters the value; the public type's case is reported
                     // separately as "GenericException".
                     return logRecord(
                         Level::error, {LoggerLabel::core}, "Run failed",
                         std::make_exception_ptr(portica::IdvError(
                             portica::IdvErrorType::genericException, "Oops", platform::UUID())));
                   },
                   report(information("IdvError", "Portica", "Run failed: Oops", "Core"), true,
                          "GenericException")},
        ReportCase{"internalErrorNamesThePublicTypeItStandsFor",
                   [] {
                     // A fatal record may still name a public type: `handled` is false although
                     // `handledErrorType` is present.
                     return logRecord(Level::fatal, {LoggerLabel::faceVideo}, "Camera",
                                      std::make_exception_ptr(CameraSetupError()));
                   },
                   report(information("CameraSetupError", "Core", "Camera: No camera", "FaceVideo"),
                          false, "CameraNotDetected")},
        ReportCase{
            "platformDecodingErrorHasNoHandledType",
            [] {
              // The description is used as it stands, with its case name, parentheses and inner
              // quotes; it is not split into case and sentence as `errorMessage` does. The
              // `decoding` label has no module of its own, so the frame says "Core".
              return logRecord(Level::error, {LoggerLabel::decoding}, "",
                               testing::missingKeyFailure());
            },
            report(
                information(
                    "DecodingError", "platform",
                    R"(keyNotFound(count, debugDescription: "No value associated with key "count"."))",
                    "Core"),
                true)},
        ReportCase{"webViewLabelAndKitErrorAreBothCore",
                   [] {
                     return logRecord(Level::error, {LoggerLabel::webView}, "Bridge",
                                      std::make_exception_ptr(NetworkError::bodyEncodingError()));
                   },
                   report(information("NetworkError", "Core",
                                      "Bridge: Failed to encode body of request", "Core"),
                          true)},
        ReportCase{
            "errorObjectIsNamedByItsDomain",
            [] {
              // The reported type is the error's domain, not its class name, and the address is
              // part of the description.
              return logRecord(Level::error, {LoggerLabel::facePhoto}, "Send",
                               std::make_exception_ptr(platform::URLError(
                                   platform::URLError::Code::timedOut,
                                   "https://127.0.0.1/v4/sdk/errors", "Timed out")));
            },
            report(information("URLErrorDomain", "platform",
                               "Send: Timed out (https://127.0.0.1/v4/sdk/errors)", "FacePhoto"),
                   true)},
        ReportCase{"runningModuleIsReported",
                   [] {
                     // The expected module information goes through the same writer as the report,
                     // so this row checks that it is passed on and where it stands, not how its
                     // fields are written.
                     return logRecord(Level::error, {LoggerLabel::faceMotion}, "Motion", nullptr,
                                      testing::sampleModuleInfo());
                   },
                   report(information("LoggedMessage", "FaceMotion", "Motion", "FaceMotion"), true,
                          std::nullopt, testing::writtenJSON(testing::sampleModuleInfo()))}),
    kit::testing::RowName());

TEST(ErrorReportFormatTest, NoFrameHasAddressesAndNoAbsentValueIsNull) {
  // No generator is passed, so the mapper uses its own identifiers; this test therefore looks at
  // single keys and not at the whole report.
  const ErrorPayloadMapper mapper;
  const json written = testing::writtenJSON(
      mapper.map(logRecord(Level::error, {}, "x", testing::missingKeyFailure())));
  const auto& frameJSON = written.at("errorInformation").at("stackTrace").at("frames").at(0);
  for (const char* key : {"image_addr", "instruction_addr", "symbol_addr"}) {
    EXPECT_FALSE(frameJSON.contains(key)) << key;
  }
  EXPECT_FALSE(written.contains("moduleInfo"));
  EXPECT_FALSE(written.contains("handledErrorType"));
}

TEST(ErrorReportFormatTest, EveryReportGetsANewIdentifier) {
  const ErrorPayloadMapper mapper;
  // One record is mapped twice, which shows that the identifier belongs to the report and not to
  // the record.
  const auto record = logRecord(Level::error, {LoggerLabel::core}, "x");
  EXPECT_NE(mapper.map(record).errorId, mapper.map(record).errorId);
}

TEST(ErrorsPayloadTest, WritesTheContextAndTheReports) {
  // Both records go through one mapper and so share one generator. Elements of a braced list are
  // evaluated from left to right, which gives "a" the identifier ending in 1 and "b" the one
  // ending in 2.
  const ErrorPayloadMapper mapper(std::make_shared<testing::SequentialUUIDs>());
  const ErrorsPayload payload{testing::sampleContext(),
                              {mapper.map(logRecord(Level::error, {LoggerLabel::core}, "a")),
                               mapper.map(logRecord(Level::fatal, {LoggerLabel::core}, "b"))}};

  const json written = testing::writtenJSON(payload);

  EXPECT_EQ(written.at("context"), testing::writtenJSON(testing::sampleContext()));
  ASSERT_EQ(written.at("errors").size(), 2u);
  EXPECT_EQ(written.at("errors")[0].at("errorId"), "00000000-0000-4000-8000-000000000001");
  EXPECT_EQ(written.at("errors")[1].at("errorId"), "00000000-0000-4000-8000-000000000002");
  EXPECT_EQ(written.at("errors")[1].at("handled"), false);
  EXPECT_EQ(ErrorsPayload::minimumErrorsPerPayload, 1u);
  // The maximum equals the batch size of 20 that the `ErrorBatcher` tests use, so one full batch
  // fits in one payload.
  EXPECT_EQ(ErrorsPayload::maximumErrorsPerPayload, 20u);
}

}  // namespace
}  // namespace core
