// Any error as a public error, its type's name and module in reports, and
// the public type it stands for.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Core/analytics/error_source_module.h"
#include "Core/analytics/error_type_name.h"
#include "Core/analytics/handled_error_type.h"
#include "Core/analytics/idv_error_conversion.h"
#include "Core/analytics/tests/analytics_test_support.h"
#include "Core/foundation/sdk_error.h"
#include "Core/network/network_error.h"
#include "platform/http/url_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// A kit error with any qualified name, standing for a public error type.
class NamedError : public portica::KitError, public SDKError {
 public:
  // The name is the part that varies between rows. `typeName` returns a view into `name_`, so it
  // is valid only as long as the exception object lives.
  explicit NamedError(std::string name) : name_(std::move(name)) {}
  const char* what() const noexcept override { return "named"; }
  std::string_view typeName() const override { return name_; }
  portica::IdvError idvError() const override {
    // The public type is the same for any name, which is why each `NamedError` row expects
    // "WorkflowTaskAbandoned", even the one with an empty name.
    return portica::IdvError(portica::IdvErrorType::workflowTaskAbandoned, std::nullopt,
                             platform::UUID());
  }

 private:
  std::string name_;
};

// `error` is a function, so the exception is made when the test runs and not when the table is
// built. An absent `handledErrorType` means the error stands for no public type.
struct ConversionCase {
  std::string name;
  std::function<std::exception_ptr()> error;
  std::string message;
  std::string typeName;
  std::string module;
  std::optional<std::string> handledErrorType;
};

class ErrorConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ErrorConversionTest, NamesAndWrapsTheError) {
  const auto error = GetParam().error();
  EXPECT_EQ(errorMessage(error), GetParam().message);
  EXPECT_EQ(ErrorTypeName(error).rawValue, GetParam().typeName);
  EXPECT_EQ(ErrorSourceModule(error).rawValue, GetParam().module);
  const auto handled = HandledErrorType::from(error);
  // The result is reduced to an optional string so that "no public type" can be compared with the
  // row's `nullopt` in the same check.
  EXPECT_EQ(handled ? std::optional(handled->rawValue) : std::nullopt, GetParam().handledErrorType);

  // Wrapping gives `genericException` for any input, even one that is already an `IdvError`; the
  // original type then survives only in the message text.
  const auto wrapped = makeIdvError(error);
  EXPECT_EQ(wrapped.type(), portica::IdvErrorType::genericException);
  EXPECT_EQ(wrapped.message(), GetParam().message);
}

// The dotted name supplies two values: its first non-empty piece is the module and its last is the
// type. "Core.Run.RunError" gives Core and RunError, and "..Umbrix..EntryError" gives Umbrix and
// EntryError. A first piece of "__C", or no piece at all, gives the module "Unknown", while the
// public type is still found.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorConversionTest,
    ::testing::Values(
        ConversionCase{"kitError",
                       [] { return std::make_exception_ptr(NetworkError::invalidSDKToken()); },
                       "NetworkError. Invalid SDK token", "NetworkError", "Core", std::nullopt},
        ConversionCase{"decodingErrorGivesCaseAndSentence", testing::missingKeyFailure,
                       R"(DecodingError. keyNotFound. No value associated with key "count".)",
                       "DecodingError", "platform", std::nullopt},
        ConversionCase{
            "publicErrorKeepsItsTypeAndMessage",
            [] {
              // The message carries the type name, the case name and the text. The handled type is
              // the same case name with a capital, so `invalidToken` becomes "InvalidToken".
              return std::make_exception_ptr(portica::IdvError(portica::IdvErrorType::invalidToken,
                                                               "Token rejected", platform::UUID()));
            },
            "IdvError. invalidToken: Token rejected", "IdvError", "Portica", "InvalidToken"},
        ConversionCase{"internalErrorStandsForItsPublicType",
                       [] { return std::make_exception_ptr(NamedError("Core.Run.RunError")); },
                       "RunError. named", "RunError", "Core", "WorkflowTaskAbandoned"},
        ConversionCase{
            "errorObjectIsNamedByItsDomain",
            [] {
              // The two names differ here: the message starts with the class name "URLError",
              // while the reported type is the domain "URLErrorDomain". The address follows the
              // text in parentheses.
              return std::make_exception_ptr(platform::URLError(
                  platform::URLError::Code::cannotConnectToHost, "http://127.0.0.1:9", "Refused"));
            },
            "URLError. Refused (http://127.0.0.1:9)", "URLErrorDomain", "platform", std::nullopt},
        ConversionCase{"descriptionWithoutThePattern",
                       [] { return std::make_exception_ptr(std::runtime_error("boom (at 3)")); },
                       "runtime_error. boom (at 3)", "runtime_error", "std", std::nullopt},
        ConversionCase{"patternWithoutLettersBeforeTheParenthesis",
                       [] {
                         // A digit and not a letter stands before the parenthesis, so the case
                         // name comes out empty but its separator stays, giving "runtime_error. .
                         // Why". The row above has parentheses without a `debugDescription`, and
                         // its text is kept whole.
                         return std::make_exception_ptr(
                             std::runtime_error(R"(1(x, debugDescription: "Why"))"));
                       },
                       "runtime_error. . Why", "runtime_error", "std", std::nullopt},
        ConversionCase{"reservedFirstPieceIsUnknown",
                       [] { return std::make_exception_ptr(NamedError("__C.Bridged")); },
                       "Bridged. named", "Bridged", "Unknown", "WorkflowTaskAbandoned"},
        ConversionCase{"emptyPiecesAreSkipped",
                       [] { return std::make_exception_ptr(NamedError("..Umbrix..EntryError")); },
                       "EntryError. named", "EntryError", "Umbrix", "WorkflowTaskAbandoned"},
        ConversionCase{"emptyNameIsUnknown", [] { return std::make_exception_ptr(NamedError("")); },
                       ". named", "", "Unknown", "WorkflowTaskAbandoned"}),
    kit::testing::RowName());

TEST(ErrorConversionTest, EachWrappedErrorGetsANewIdentifier) {
  // Both calls get the same exception, so the difference can only come from the wrapping.
  const auto error = std::make_exception_ptr(std::runtime_error("x"));
  EXPECT_NE(makeIdvError(error).uuid(), makeIdvError(error).uuid());
}

TEST(HandledErrorTypeTest, CapitalisesTheCaseName) {
  EXPECT_EQ(HandledErrorType(portica::IdvErrorType::genericException).rawValue, "GenericException");
  EXPECT_EQ(HandledErrorType(portica::IdvErrorType::apiError).rawValue, "ApiError");
  // A null exception pointer is accepted and gives no type.
  EXPECT_FALSE(HandledErrorType::from(nullptr).has_value());
}

TEST(ErrorSourceModuleTest, LabelsNameTheirModule) {
  // These labels have a module of their own; the loop expects "Core" for the rest. As it runs over
  // all cases of the enum, a new label with its own module must be added here or the test fails.
  const std::map<LoggerLabel, std::string> capture{{LoggerLabel::document, "Document"},
                                                   {LoggerLabel::facePhoto, "FacePhoto"},
                                                   {LoggerLabel::faceMotion, "FaceMotion"},
                                                   {LoggerLabel::faceVideo, "FaceVideo"},
                                                   {LoggerLabel::nfc, "NFC"}};
  for (const auto label : platform::allCases<LoggerLabel>()) {
    const auto expected = capture.contains(label) ? capture.at(label) : std::string("Core");
    EXPECT_EQ(ErrorSourceModule(label).rawValue, expected) << platform::rawValue(label);
  }
  EXPECT_EQ(ErrorSourceModule::unknown().rawValue, "Unknown");
}

// `expected` holds the groups without the whole match. An empty list can mean no match, a pattern
// without groups or one that does not compile; the caller cannot tell them apart.
struct CapturesCase {
  std::string name;
  std::string pattern;
  std::string text;
  std::vector<std::string> expected;
};

class RegexCapturesTest : public ::testing::TestWithParam<CapturesCase> {};

TEST_P(RegexCapturesTest, GivesTheGroupsOfTheFirstMatch) {
  EXPECT_EQ(regexCaptures(GetParam().pattern, GetParam().text), GetParam().expected);
}

// A group that took no part is left out, which shifts the later ones: "(a)?(b)" on "b" gives one
// entry. A group that matched nothing keeps its place, so "(x*)(b)" gives an empty entry and then
// "b". In the last row the greedy group runs to the final quote of its line, past the quotes
// around "hi", but `.` does not cross the line break, so "line" stays out.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegexCapturesTest,
    ::testing::Values(CapturesCase{"firstMatchOnly", "([a-z])([0-9])", "a1 b2", {"a", "1"}},
                      CapturesCase{"groupThatTookNoPartSkipped", "(a)?(b)", "b", {"b"}},
                      CapturesCase{"emptyGroupKept", "(x*)(b)", "b", {"", "b"}},
                      CapturesCase{"noGroups", "b", "abc", {}},
                      CapturesCase{"noMatch", "(z)", "abc", {}},
                      CapturesCase{"patternDoesNotCompile", "(", "(", {}},
                      CapturesCase{
                          "greedyUpToTheLastQuoteOfTheLine",
                          R"re(([a-zA-Z]*)\(.*debugDescription:\s"(.*)")re",
                          "dataCorrupted(a, debugDescription: \"Say \"hi\".\")\nnext \"line\"",
                          {"dataCorrupted", "Say \"hi\"."}}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
