#include "Core/foundation/jwt_token_decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "Core/foundation/sdk_token.h"
#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using JWTError = JWTTokenDecoder::JWTError;

std::string base64(std::string_view text) {
  return platform::Data::fromString(text).base64EncodedString();
}

// The token form: base64url without padding.
std::string base64url(std::string_view text) {
  std::string result = base64(text);
  for (auto& c : result) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!result.empty() && result.back() == '=') result.pop_back();
  return result;
}

const std::string header = base64url(R"({"alg":"HS256","typ":"JWT"})");

const std::string fullClaims = R"({
  "urls": {"pralix_api_url": "https://api.example.com", "other_url": "x"},
  "payload": {"client_uuid": "c-1", "app": "a-1", "is_sandbox": true,
              "customer_user_hash": "h-1", "ignored": [1]},
  "iss": "talven", "sub": "run-1", "exp": 1700000000})";

const std::string minimalClaims =
    R"({"urls":{"pralix_api_url":"u"},"payload":{"client_uuid":"c","app":"a"}})";

std::string token(std::string_view claims) {
  return header + "." + base64url(claims) + ".sig";
}

TEST(JWTTokenDecoderTest, ReadsEveryClaim) {
  const JWTToken decoded = JWTTokenDecoder::decode(token(fullClaims));
  EXPECT_EQ(decoded.urls.pralixApiUrl, "https://api.example.com");
  EXPECT_EQ(decoded.payload.clientUUID, "c-1");
  EXPECT_EQ(decoded.payload.applicantId, "a-1");
  EXPECT_TRUE(decoded.payload.isSandbox);
  EXPECT_EQ(decoded.payload.customerUserHash, "h-1");
  EXPECT_EQ(decoded.issuer, "talven");
  EXPECT_EQ(decoded.workflowRunId, "run-1");
  EXPECT_TRUE(decoded.isTalven());
}

TEST(JWTTokenDecoderTest, OptionalClaimsMayBeMissing) {
  const JWTToken decoded = JWTTokenDecoder::decode(token(minimalClaims));
  EXPECT_FALSE(decoded.payload.isSandbox);
  EXPECT_EQ(decoded.payload.customerUserHash, std::nullopt);
  EXPECT_EQ(decoded.issuer, std::nullopt);
  EXPECT_EQ(decoded.workflowRunId, std::nullopt);
  EXPECT_FALSE(decoded.isTalven());
}

TEST(JWTTokenDecoderTest, IssuerMustMatchExactly) {
  auto withIssuer = [](std::string_view issuer) {
    return JWTTokenDecoder::decode(
        token(R"({"urls":{"pralix_api_url":"u"},"payload":{"client_uuid":"c","app":"a"},"iss":")" +
              std::string(issuer) + "\"}"));
  };
  EXPECT_TRUE(withIssuer("talven").isTalven());
  EXPECT_FALSE(withIssuer("Talven").isTalven());
  EXPECT_FALSE(withIssuer("talven ").isTalven());
}

struct SegmentCase {
  std::string name;
  std::string body;  // the second segment, as it appears in the token
};

class JWTBodyEncodingTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(JWTBodyEncodingTest, DecodesTheSameClaims) {
  const JWTToken decoded = JWTTokenDecoder::decode(header + "." + GetParam().body + ".sig");
  EXPECT_EQ(decoded.payload.customerUserHash, "?~?~>>>x");
}

const std::string hashClaims =
    R"({"urls":{"pralix_api_url":"u"},"payload":{"client_uuid":"c","app":"a","customer_user_hash":"?~?~>>>x"}})";

INSTANTIATE_TEST_SUITE_P(Cases, JWTBodyEncodingTest,
                         ::testing::Values(SegmentCase{"urlSafeWithoutPadding",
                                                       base64url(hashClaims)},
                                           SegmentCase{"standardWithPadding", base64(hashClaims)},
                                           SegmentCase{"standardWithoutPadding",
                                                       [] {
                                                         std::string text = base64(hashClaims);
                                                         while (text.back() == '=') text.pop_back();
                                                         return text;
                                                       }()}),
                         kit::testing::RowName());

TEST(JWTBodyEncodingTest, FixturesExerciseBothAlphabetsAndPadding) {
  const std::string standard = base64(hashClaims);
  EXPECT_NE(standard.find('+'), std::string::npos);
  EXPECT_NE(standard.find('/'), std::string::npos);
  EXPECT_EQ(standard.back(), '=');
}

// What a failing token must throw.
using Expected = std::variant<JWTError::Code, platform::DecodingError::Kind>;

struct FailureCase {
  std::string name;
  std::string token;
  Expected expected;
};

class JWTTokenDecoderFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(JWTTokenDecoderFailureTest, FailsWithTheRightError) {
  const auto& c = GetParam();
  try {
    (void)JWTTokenDecoder::decode(c.token);
    FAIL() << "expected an error";
  } catch (const JWTError& error) {
    ASSERT_TRUE(std::holds_alternative<JWTError::Code>(c.expected)) << error.what();
    EXPECT_EQ(error.code(), std::get<JWTError::Code>(c.expected)) << error.what();
  } catch (const platform::DecodingError& error) {
    ASSERT_TRUE(std::holds_alternative<platform::DecodingError::Kind>(c.expected)) << error.what();
    EXPECT_EQ(error.kind(), std::get<platform::DecodingError::Kind>(c.expected)) << error.what();
  }
}

const std::string validBody = base64url(minimalClaims);

std::string claimsWithout(std::string_view json) {
  return header + "." + base64url(json) + ".sig";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JWTTokenDecoderFailureTest,
    ::testing::Values(
        FailureCase{"twoParts", header + "." + validBody, JWTError::Code::invalidToken},
        FailureCase{"fourParts", header + "." + validBody + ".sig.extra",
                    JWTError::Code::invalidToken},
        FailureCase{"emptyToken", "", JWTError::Code::invalidToken},
        FailureCase{"emptyTrailingParts", "..", JWTError::Code::invalidToken},
        FailureCase{"headerNotBase64", "*bad*." + validBody + ".sig", JWTError::Code::invalidToken},
        FailureCase{"headerNotJSON", base64url("not json") + "." + validBody + ".sig",
                    JWTError::Code::invalidToken},
        FailureCase{"headerWithoutAlg", base64url(R"({"typ":"JWT"})") + "." + validBody + ".sig",
                    JWTError::Code::invalidToken},
        FailureCase{"headerAlgNotString", base64url(R"({"alg":1})") + "." + validBody + ".sig",
                    JWTError::Code::invalidToken},
        FailureCase{"bodyWithCharacterOutsideAlphabet", header + ".eyJh*GciOi.sig",
                    JWTError::Code::base64DecodingFailed},
        FailureCase{"bodyWithImpossibleLength", header + ".abcde.sig",
                    JWTError::Code::base64DecodingFailed},
        FailureCase{"bodyNotJSON", claimsWithout("claims"),
                    platform::DecodingError::Kind::dataCorrupted},
        FailureCase{"bodyArray", claimsWithout("[1,2]"), JWTError::Code::unexpectedJSONFormat},
        FailureCase{"bodyString", claimsWithout("\"x\""), JWTError::Code::unexpectedJSONFormat},
        FailureCase{"withoutUrls", claimsWithout(R"({"payload":{"client_uuid":"c","app":"a"}})"),
                    platform::DecodingError::Kind::keyNotFound},
        FailureCase{"withoutPayload", claimsWithout(R"({"urls":{"pralix_api_url":"u"}})"),
                    platform::DecodingError::Kind::keyNotFound},
        FailureCase{"withoutApiUrl",
                    claimsWithout(R"({"urls":{},"payload":{"client_uuid":"c","app":"a"}})"),
                    platform::DecodingError::Kind::keyNotFound},
        FailureCase{"withoutClientUUID",
                    claimsWithout(R"({"urls":{"pralix_api_url":"u"},"payload":{"app":"a"}})"),
                    platform::DecodingError::Kind::keyNotFound},
        FailureCase{
            "withoutApp",
            claimsWithout(R"({"urls":{"pralix_api_url":"u"},"payload":{"client_uuid":"c"}})"),
            platform::DecodingError::Kind::keyNotFound},
        FailureCase{"appOfWrongType",
                    claimsWithout(
                        R"({"urls":{"pralix_api_url":"u"},"payload":{"client_uuid":"c","app":5}})"),
                    platform::DecodingError::Kind::typeMismatch},
        FailureCase{
            "sandboxOfWrongType",
            claimsWithout(
                R"({"urls":{"pralix_api_url":"u"},"payload":{"client_uuid":"c","app":"a","is_sandbox":"yes"}})"),
            platform::DecodingError::Kind::typeMismatch}),
    kit::testing::RowName());

// The signature is not verified, but the token is sent whole as a header
// value: anything but base64url there is refused.
struct SignatureCase {
  std::string name;
  std::string signature;
  bool accepted;
};

class JWTSignatureTest : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(JWTSignatureTest, OnlyBase64URLIsAccepted) {
  const std::string raw = header + "." + validBody + "." + GetParam().signature;
  if (GetParam().accepted) {
    EXPECT_NO_THROW(JWTTokenDecoder::decode(raw));
    return;
  }
  try {
    (void)JWTTokenDecoder::decode(raw);
    FAIL() << "accepted";
  } catch (const JWTError& error) {
    EXPECT_EQ(error.code(), JWTError::Code::invalidToken);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JWTSignatureTest,
    ::testing::Values(
        SignatureCase{"urlAlphabet", "aZ09-_xY", true}, SignatureCase{"empty", "", true},
        SignatureCase{"onePad", "abc=", true}, SignatureCase{"twoPads", "ab==", true},
        SignatureCase{"headerInjection", "sig\r\nX-Injected: yes", false},
        SignatureCase{"lineFeed", "sig\n", false},
        SignatureCase{"nul", std::string("sig\0x", 5), false},
        SignatureCase{"space", "si g", false}, SignatureCase{"standardAlphabet", "ab+/", false},
        SignatureCase{"percent", "%%not base64%%", false},
        SignatureCase{"padInside", "ab=c", false}, SignatureCase{"threePads", "a===", false}),
    [](const auto& info) { return info.param.name; });

// A claim value must not travel inside an error: neither in the error's own
// text nor in any error it carries.
TEST(JWTTokenDecoderTest, BodyErrorsCarryNothingReadFromTheBody) {
  const std::string hash = "secret-hash-7f3a";
  const std::vector<std::pair<std::string, std::string>> bodies{
      {"controlCharacterInHash",
       R"({"urls":{"pralix_api_url":"u"},"payload":{"client_uuid":"c","app":"a",)"
       R"("customer_user_hash":")" +
           hash + "" + R"("}})"},
      {"invalidEscapeInHash",
       R"({"urls":{"pralix_api_url":"u"},"payload":{"client_uuid":"c","app":"a",)"
       R"("customer_user_hash":")" +
           hash + R"(\q"}})"},
      {"truncatedAfterHash",
       R"({"urls":{"pralix_api_url":"u"},"payload":{"customer_user_hash":")" + hash + "\""}};
  for (const auto& [name, body] : bodies) {
    try {
      (void)JWTTokenDecoder::decode(header + "." + base64url(body) + ".sig");
      ADD_FAILURE() << name << ": decoded";
    } catch (const platform::DecodingError& error) {
      EXPECT_EQ(std::string(error.what()).find(hash), std::string::npos) << name;
      EXPECT_EQ(error.context().debugDescription.find(hash), std::string::npos) << name;
      EXPECT_EQ(error.context().underlyingError, nullptr) << name;
    }
  }
}

TEST(JWTTokenTest, EncodesOnlyPresentOptionalsInItsOwnOrder) {
  const JWTToken decoded = JWTTokenDecoder::decode(token(minimalClaims));
  EXPECT_EQ(
      platform::JSONEncoder().encodeToString(decoded),
      R"({"urls":{"pralix_api_url":"u"},"payload":{"is_sandbox":false,"client_uuid":"c","app":"a"}})");
  const JWTToken full = JWTTokenDecoder::decode(token(fullClaims));
  EXPECT_EQ(
      platform::JSONEncoder().encodeToString(full),
      R"({"urls":{"pralix_api_url":"https:\/\/api.example.com"},"payload":{"is_sandbox":true,"client_uuid":"c-1","app":"a-1","customer_user_hash":"h-1"},"iss":"talven","sub":"run-1"})");
}

TEST(JWTTokenTest, RoundTripsThroughItsOwnCoding) {
  const JWTToken full = JWTTokenDecoder::decode(token(fullClaims));
  const auto text = platform::JSONEncoder().encodeToString(full);
  EXPECT_EQ(platform::JSONDecoder().decode<JWTToken>(text), full);
}

TEST(JWTErrorTest, ComparesAndHashesByCase) {
  const JWTError a(JWTError::Code::invalidToken);
  EXPECT_EQ(a, JWTError(JWTError::Code::invalidToken));
  EXPECT_FALSE(a == JWTError(JWTError::Code::base64DecodingFailed));
  std::unordered_set<JWTError> set{a, JWTError(JWTError::Code::invalidToken),
                                   JWTError(JWTError::Code::unexpectedJSONFormat)};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(a.typeName(), "Core.JWTTokenDecoder.JWTError");
}

TEST(SDKTokenTest, KeepsTheRawTokenVerbatim) {
  const std::string raw = token(minimalClaims);
  const SDKToken sdkToken{raw, JWTTokenDecoder::decode(raw)};
  EXPECT_EQ(sdkToken.rawToken, raw);
  EXPECT_EQ(sdkToken.jwtToken.payload.applicantId, "a");
}

}  // namespace
}  // namespace core
