// The checks of start-up: which tokens each kind of parameters accepts and
// which classic step lists may run.

#include <gtest/gtest.h>

#include "Core/assembly/start_up_checks.h"
#include "Core/assembly/tests/start_up_test_support.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"

namespace core::start_up_checks_test {
namespace {

using portica::IdvErrorType;
using start_up_testing::rawToken;

// Chooses which parameters class parametersOf builds. The kind matters because one token can pass
// for the first and fail for the second: rawToken("talven", "run-1") is accepted as talven, but
// gives invalidToken as classic.
enum class Kind { talven, classic };

struct TokenRow {
  std::string name;
  Kind kind;
  std::string token;
  // None when the token is accepted.
  std::optional<IdvErrorType> failure;
  // Left empty, it stands for the standard text of the failure's type. A row sets it where the
  // refusal carries a text of its own, as TalvenWithoutRun does.
  std::string message = {};
};

// A classic run needs steps as well as a token, so that kind gets one fixed step; between rows of
// the same kind just the token differs.
std::shared_ptr<const portica::SdkParameters> parametersOf(Kind kind, const std::string& token) {
  if (kind == Kind::talven)
    return std::make_shared<portica::TalvenParameters>(token, portica::Configuration{});
  return std::make_shared<portica::ClassicParameters>(
      token, std::vector{start_up_testing::facePhoto()}, portica::Configuration{});
}

class StartUpTokenRules : public ::testing::TestWithParam<TokenRow> {};

// An accepted row returns before the try block, so an unexpected refusal leaves the test body as
// an exception, which GoogleTest reports as a failure.
TEST_P(StartUpTokenRules, AcceptOrRefuseTheToken) {
  const auto& row = GetParam();
  const auto parameters = parametersOf(row.kind, row.token);
  if (!row.failure) {
    const SDKToken token = makeSDKToken(*parameters);
    EXPECT_EQ(token.rawToken, row.token);
    // These rows call rawToken without an address, so its default one is expected here. This shows
    // that the token's content was decoded and not just its raw text kept.
    EXPECT_EQ(token.jwtToken.urls.pralixApiUrl, "https://127.0.0.1:9");
    return;
  }
  try {
    makeSDKToken(*parameters);
    // FAIL records the failure and returns from the test body without throwing, so the catch below
    // doesn't take it for a refusal.
    FAIL() << "accepted";
  } catch (const portica::IdvError& error) {
    EXPECT_EQ(error.type(), *row.failure);
    EXPECT_EQ(error.message(),
              row.message.empty() ? std::string(portica::message(*row.failure)) : row.message);
  }
}

const std::string kWorkflowRunMessage = "The SDK needs a workflowRunId when running in Talven mode";

// The talven rows need both the issuer, compared with its case ("Talven" is refused), and a run.
// The classic rows are the reverse: a missing or different issuer passes, and "talven" is refused.
// The row's name becomes part of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tokens, StartUpTokenRules,
    ::testing::Values(
        TokenRow{"TalvenMalformed", Kind::talven, "not-a-token", IdvErrorType::invalidToken},
        TokenRow{"ClassicMalformed", Kind::classic, "a.b.c", IdvErrorType::invalidToken},
        TokenRow{"ClassicEmpty", Kind::classic, "", IdvErrorType::invalidToken},
        TokenRow{"TalvenWithIssuerAndRun", Kind::talven, rawToken("talven", "run-1"), {}},
        TokenRow{"TalvenWithoutIssuer", Kind::talven, rawToken({}, "run-1"),
                 IdvErrorType::invalidToken},
        TokenRow{"TalvenOfAnotherIssuer", Kind::talven, rawToken("Talven", "run-1"),
                 IdvErrorType::invalidToken},
        TokenRow{"TalvenWithoutRun", Kind::talven, rawToken("talven", {}),
                 IdvErrorType::genericException, kWorkflowRunMessage},
        // The issuer rule comes first.
        TokenRow{"TalvenWithNeither", Kind::talven, rawToken({}, {}), IdvErrorType::invalidToken},
        TokenRow{"ClassicWithoutIssuer", Kind::classic, rawToken({}, {}), {}},
        TokenRow{"ClassicOfAnotherIssuer", Kind::classic, rawToken("onfido", {}), {}},
        TokenRow{"ClassicOfTalven", Kind::classic, rawToken("talven", "run-1"),
                 IdvErrorType::invalidToken}),
    [](const auto& info) { return info.param.name; });

// Without a failure the list must pass; otherwise both the type and its standard text are
// compared, as no step rule here has a message of its own.
struct StepsRow {
  std::string name;
  std::vector<std::shared_ptr<const portica::Step>> steps;
  std::optional<IdvErrorType> failure;
};

class StartUpStepRules : public ::testing::TestWithParam<StepsRow> {};

TEST_P(StartUpStepRules, AcceptOrRefuseTheSteps) {
  const auto& row = GetParam();
  if (!row.failure) {
    EXPECT_NO_THROW(validateSteps(row.steps));
    return;
  }
  try {
    validateSteps(row.steps);
    FAIL() << "accepted";
  } catch (const portica::IdvError& error) {
    EXPECT_EQ(error.type(), *row.failure);
    EXPECT_EQ(error.message(), portica::message(*row.failure));
  }
}

using start_up_testing::document;
using start_up_testing::facePhoto;
using start_up_testing::welcome;

// SameKeyTwice breaks two rules at once, a repeated document and a welcome in second place, so the
// expected type tells which check runs first. TwoKindsOneKey shows that a document step and a face
// step can clash although their kinds differ.
INSTANTIATE_TEST_SUITE_P(
    Steps, StartUpStepRules,
    ::testing::Values(
        StepsRow{"WelcomeDocumentFace", {welcome(), document(), facePhoto()}, {}},
        StepsRow{"WithoutWelcome", {document(), facePhoto()}, {}},
        StepsRow{"None", {}, IdvErrorType::missingSteps},
        StepsRow{"WelcomeNotFirst", {document(), welcome()}, IdvErrorType::welcomeMustBeFirstStep},
        // Keys are checked before the welcome rule.
        StepsRow{"SameKeyTwice", {document(), welcome(), document()}, IdvErrorType::duplicateStep},
        StepsRow{"TwoKindsOneKey",
                 {document("face"), facePhoto(), document("facePhoto")},
                 IdvErrorType::duplicateStep}),
    [](const auto& info) { return info.param.name; });

// The same parameters are refused twice, so a difference between the identifiers comes from the
// refusal and not from the input.
TEST(StartUpTokenErrors, EveryRefusalCarriesANewIdentifier) {
  const portica::TalvenParameters parameters("bad", portica::Configuration{});
  auto uuidOf = [&] {
    try {
      makeSDKToken(parameters);
    } catch (const portica::IdvError& error) {
      return error.uuid();
    }
    return platform::UUID();
  };
  EXPECT_NE(uuidOf(), uuidOf());
}

}  // namespace
}  // namespace core::start_up_checks_test
