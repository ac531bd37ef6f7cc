// How any error is named, described and seen as an error object: the one
// rule behind log metadata, error reports and the public error's message.

#include "Core/foundation/error_description.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>

#include "Core/foundation/jwt_token_decoder.h"
#include "Core/network/network_error.h"
#include "Core/network/tests/network_test_support.h"
#include "platform/coding/coding.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "platform/http/url_error.h"
#include "public-api/idv_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

struct Inner {
  int count = 0;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("count", &Inner::count)};
  }
};

struct Outer {
  std::vector<Inner> items;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("items", &Outer::items)};
  }
};

std::exception_ptr decodingFailure(const char* json) {
  return testing::failureOf([&] { platform::JSONDecoder().decode<Outer>(json); });
}

struct DescriptionCase {
  std::string name;
  std::function<std::exception_ptr()> error;
  std::string qualifiedName;
  std::string unqualifiedName;
  std::string description;
};

class ErrorDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(ErrorDescriptionTest, NamesAndDescribes) {
  const auto error = GetParam().error();
  EXPECT_EQ(qualifiedTypeName(error), GetParam().qualifiedName);
  EXPECT_EQ(unqualifiedTypeName(error), GetParam().unqualifiedName);
  EXPECT_EQ(errorDescription(error), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorDescriptionTest,
    ::testing::Values(
        DescriptionCase{"kitError",
                        [] { return std::make_exception_ptr(NetworkError::invalidSDKToken()); },
                        "Core.NetworkError", "NetworkError", "Invalid SDK token"},
        DescriptionCase{"nestedKitError",
                        [] {
                          return std::make_exception_ptr(JWTTokenDecoder::JWTError(
                              JWTTokenDecoder::JWTError::Code::invalidToken));
                        },
                        "Core.JWTTokenDecoder.JWTError", "JWTError", "invalidToken"},
        DescriptionCase{"publicError",
                        [] {
                          return std::make_exception_ptr(portica::IdvError(
                              portica::IdvErrorType::expiredToken, "M", platform::UUID()));
                        },
                        "Portica.IdvError", "IdvError", "M"},
        DescriptionCase{
            "missingKeyNamesItsPath", [] { return decodingFailure(R"({"items": [{}]})"); },
            "platform.DecodingError", "DecodingError",
            R"(keyNotFound(items[0].count, debugDescription: "No value associated with key "count"."))"},
        DescriptionCase{
            "typeMismatch", [] { return decodingFailure(R"({"items": 3})"); },
            "platform.DecodingError", "DecodingError",
            R"(typeMismatch(items, debugDescription: "Expected to decode array but found a number instead."))"},
        DescriptionCase{"dataCorrupted", [] { return decodingFailure("{"); },
                        "platform.DecodingError", "DecodingError",
                        "dataCorrupted(<root>, debugDescription: \"The given data was not valid "
                        "JSON.\")"},
        DescriptionCase{"standardError",
                        [] { return std::make_exception_ptr(std::runtime_error("boom")); },
                        "std.runtime_error", "runtime_error", "boom"},
        DescriptionCase{"fileSystemErrorDropsInlineNamespaces",
                        [] {
                          return std::make_exception_ptr(std::filesystem::filesystem_error(
                              "gone", std::make_error_code(std::errc::no_such_file_or_directory)));
                        },
                        "std.filesystem.filesystem_error", "filesystem_error",
                        "filesystem error: gone: No such file or directory"},
        DescriptionCase{"notAnException", [] { return std::make_exception_ptr(42); }, "int", "int",
                        "unknown error"},
        DescriptionCase{"null", [] { return std::exception_ptr(); }, "", "", "nil"}),
    kit::testing::RowName());

TEST(ErrorDescriptionTest, EncodingErrorsReadAsInvalidValueWithTheirSentence) {
  const auto error = testing::failureOf([] {
    platform::JSONEncoder().encodeToString(
        std::vector<double>{std::numeric_limits<double>::quiet_NaN()});
  });
  const std::string description = errorDescription(error);
  EXPECT_TRUE(description.starts_with("invalidValue([0], debugDescription: \"")) << description;
  EXPECT_TRUE(description.ends_with("\")")) << description;
}

TEST(ErrorObjectTest, UrlSessionErrorsCarryDomainCodeAndUserInformation) {
  const auto object = errorObject(std::make_exception_ptr(platform::URLError(
      platform::URLError::Code::timedOut, "https://127.0.0.1/v4/sdk/errors", "Timed out")));
  ASSERT_TRUE(object.has_value());
  EXPECT_EQ(object->domain, "URLErrorDomain");
  EXPECT_EQ(object->code, 1);
  EXPECT_EQ(object->userInfo,
            (UntypedMap{{"failingURL", "https://127.0.0.1/v4/sdk/errors"},
                        {"description", "Timed out (https://127.0.0.1/v4/sdk/errors)"}}));
}

TEST(ErrorObjectTest, AUrlSessionErrorCarriesNoSecretOfItsAddress) {
  const auto object = errorObject(std::make_exception_ptr(
      platform::URLError(platform::URLError::Code::timedOut,
                         "https://user:SECRET@127.0.0.1/fonts/a.ttf?token=SECRET", "Timed out")));
  ASSERT_TRUE(object.has_value());
  EXPECT_EQ(object->userInfo,
            (UntypedMap{{"failingURL", "https://127.0.0.1/fonts/a.ttf"},
                        {"description", "Timed out (https://127.0.0.1/fonts/a.ttf)"}}));
}

TEST(ErrorObjectTest, FileSystemErrorsCarryTheirPaths) {
  const auto object = errorObject(std::make_exception_ptr(std::filesystem::filesystem_error(
      "cannot copy", "/tmp/a", "/tmp/b", std::make_error_code(std::errc::permission_denied))));
  ASSERT_TRUE(object.has_value());
  EXPECT_EQ(object->domain, "FileSystemErrorDomain");
  EXPECT_EQ(object->code, EACCES);
  EXPECT_EQ(object->userInfo.at("path"), UntypedValue("/tmp/a"));
  EXPECT_EQ(object->userInfo.at("path2"), UntypedValue("/tmp/b"));
}

TEST(ErrorObjectTest, SystemErrorsUseThePosixDomainForErrorNumbers) {
  const auto posix = errorObject(
      std::make_exception_ptr(std::system_error(EIO, std::generic_category(), "Cannot read x")));
  ASSERT_TRUE(posix.has_value());
  EXPECT_EQ(posix->domain, "POSIXErrorDomain");
  EXPECT_EQ(posix->code, EIO);

  const auto future = errorObject(
      std::make_exception_ptr(std::system_error(std::make_error_code(std::future_errc::no_state))));
  ASSERT_TRUE(future.has_value());
  EXPECT_EQ(future->domain, "future");
}

TEST(ErrorObjectTest, OtherErrorsAreNotErrorObjects) {
  EXPECT_FALSE(errorObject(std::make_exception_ptr(NetworkError::invalidSDKToken())).has_value());
  EXPECT_FALSE(errorObject(decodingFailure("{")).has_value());
  EXPECT_FALSE(errorObject(std::make_exception_ptr(std::runtime_error("x"))).has_value());
  EXPECT_FALSE(errorObject(nullptr).has_value());
}

}  // namespace
}  // namespace core
