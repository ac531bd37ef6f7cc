// Upload fields and signatures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "Core/network/data_signer.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/network/upload_parameter_builder.h"
#include "Core/network/upload_signing_key.h"
#include "platform/crypto/crypto.h"
#include "public-api/idv_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::as;
using testing::failureOf;

// Serves as the DTO factory for both the builder and the signer, so their metadata can be compared
// with each other and with kDeviceMetadata.
SDKConfigRequestDTO deviceDTO() {
  return SDKConfigRequestDTO("100.16.0", {SystemInfo{"Model/1", "Linux", "12"}});
}

// Written like every other JSON of the kit: slashes escaped.
const std::string kDeviceMetadata =
    R"({"system":{"model":"Model\/1","os":"Linux","os_version":"12"}})";

struct ParametersCase {
  const char* name;
  std::optional<UntypedMap> additional;
  std::optional<UntypedMap> additionalMetadata;
  std::map<std::string, std::string> expected;
};

class UploadParametersTest : public ::testing::TestWithParam<ParametersCase> {};

TEST_P(UploadParametersTest, BuildsTheFields) {
  const UploadParameterBuilder builder(deviceDTO);
  EXPECT_EQ(builder.getParameters(GetParam().additional, GetParam().additionalMetadata),
            GetParam().expected);
}

// Sets the three SDK fields last, over whatever extra holds, which mirrors the precedence the
// builder must keep: in ownFieldsWin the caller's "mine" values leave no trace.
std::map<std::string, std::string> withBase(std::map<std::string, std::string> extra,
                                            std::string metadata = kDeviceMetadata) {
  extra["sdk_source"] = "pralix-ios-sdk";
  extra["sdk_version"] = "100.16.0";
  extra["sdk_metadata"] = std::move(metadata);
  return extra;
}

// Of the nine values in valuesByKind four survive: the text, both integers and the map that can be
// written as JSON. Booleans, the real and the list are left out, and so is badMap because of its
// date; a bad field costs only itself. Metadata merges at the top level only: replacing "system"
// with {"model":"X"} also removes "os" and "os_version".
INSTANTIATE_TEST_SUITE_P(
    Cases, UploadParametersTest,
    ::testing::Values(
        ParametersCase{"none", std::nullopt, std::nullopt, withBase({})},
        ParametersCase{"ownFieldsWin", UntypedMap{{"sdk_source", "mine"}, {"sdk_metadata", "mine"}},
                       std::nullopt, withBase({})},
        ParametersCase{"valuesByKind",
                       UntypedMap{{"text", "a b"},
                                  {"integer", std::int64_t{42}},
                                  {"numberObject", NumberObject::integer(-7)},
                                  {"flag", true},
                                  {"flagObject", NumberObject::boolean(true)},
                                  {"real", 2.5},
                                  {"list", UntypedArray{"a"}},
                                  {"map", UntypedMap{{"z", std::int64_t{1}}, {"a", "x"}}},
                                  {"badMap", UntypedMap{{"when", platform::Date::now()}}}},
                       std::nullopt,
                       withBase({{"text", "a b"},
                                 {"integer", "42"},
                                 {"numberObject", "-7"},
                                 {"map", R"({"a":"x","z":1})"}})},
        ParametersCase{"metadataReplacesSystem", std::nullopt,
                       UntypedMap{{"system", UntypedMap{{"model", "X"}}}},
                       withBase({}, R"({"system":{"model":"X"}})")},
        ParametersCase{"metadataAddsBeside", std::nullopt, UntypedMap{{"app", "demo"}},
                       withBase({}, R"({"app":"demo","system":{"model":"Model\/1","os":"Linux",)"
                                    R"("os_version":"12"}})")}),
    kit::testing::RowName());

// A date that merely drops an ordinary field fails the whole call when it sits in the metadata.
TEST(UploadParametersErrorTest, MetadataThatIsNotJSONFailsTheCall) {
  const UploadParameterBuilder builder(deviceDTO);
  const auto error = failureOf([&] {
    builder.getParameters(std::nullopt, UntypedMap{{"when", platform::Date::now()}});
  });
  const auto* failure = as<UploadParameterBuilderError>(error);
  ASSERT_NE(failure, nullptr);
  EXPECT_TRUE(std::string(failure->what()).starts_with("Failed to serialize sdk_metadata: "));
  EXPECT_NE(failure->underlyingError(), nullptr);
}

// A signing key read from a setting the test controls.
struct KeySetting {
  std::map<std::string, std::string> values;
  // The returned key holds a pointer to this object, so the KeySetting must outlive it. Names are
  // looked up in values at call time, which lets a test change the setting after the key exists.
  std::shared_ptr<UploadSigningKey> key() {
    return std::make_shared<UploadSigningKey>([this](const std::string& name) {
      auto found = values.find(name);
      return found == values.end() ? std::nullopt : std::optional(found->second);
    });
  }
};

const platform::Data kKey(std::vector<std::uint8_t>(32, 0x5A));

class DataSignerTest : public ::testing::Test {
 protected:
  // The default time has a fraction to show that the nonce uses whole seconds: 1700000000.4 rounds
  // to 1700000000. The fixed clock makes signatures repeatable.
  DataSigner signer(platform::Date time = platform::Date::fromTimeIntervalSince1970(1700000000.4)) {
    setting.values[UploadSigningKey::keyVariable] = kKey.base64EncodedString();
    return DataSigner(testing::makeToken("https://api.example.test", "app-7"), deviceDTO,
                      setting.key(), [time] { return time; });
  }

  // The signature the service expects, computed independently.
  static std::string expected(const std::string& message) {
    // The HMAC key is the token's "app-7" followed by the 32 bytes of kKey, 37 bytes in all;
    // swapping the two parts would give another signature.
    platform::Data key = platform::Data::fromString("app-7");
    key.bytes.insert(key.bytes.end(), kKey.bytes.begin(), kKey.bytes.end());
    return platform::crypto::hmacSha256(platform::Data::fromString(message), key)
        .base64EncodedString();
  }

  KeySetting setting;
  const InputStreamUtility::Source upload =
      InputStreamUtility::Source::data(platform::Data::fromString("JPEG-BYTES"));
};

TEST_F(DataSignerTest, SignsTheUploadTheDeviceMetadataAndTheNonce) {
  const auto signature = signer().sign(upload, std::nullopt);
  EXPECT_EQ(signature.captureNonce, "app-71700000000");
  // The message is the upload bytes, the metadata text and the nonce, joined in that order without
  // separators.
  EXPECT_EQ(signature.signature, expected("JPEG-BYTES" + kDeviceMetadata + "app-71700000000"));
  // An HMAC with SHA-256 has 32 bytes. Base64 turns them into eleven groups of four characters,
  // the last one holding two bytes and so ending in one '='.
  EXPECT_EQ(signature.signature.size(), 44u);
  EXPECT_EQ(signature.signature.back(), '=');
  // The signed metadata is the "sdk_metadata" field sent beside the upload.
  EXPECT_EQ(UploadParameterBuilder(deviceDTO).getParameters().at("sdk_metadata"), kDeviceMetadata);
}

TEST_F(DataSignerTest, CustomMetadataIsSignedInsteadEvenWhenEmpty) {
  // Metadata passed in replaces the device's here, unlike in UploadParameterBuilder, which merges
  // the two. An empty map contributes no bytes at all, not even "{}", so the nonce follows the
  // upload directly.
  EXPECT_EQ(signer().sign(upload, UntypedMap{}).signature, expected("JPEG-BYTESapp-71700000000"));
  EXPECT_EQ(signer().sign(upload, UntypedMap{{"b", std::int64_t{1}}, {"a", "x"}}).signature,
            expected(R"(JPEG-BYTES{"a":"x","b":1}app-71700000000)"));
  const auto error = failureOf([&] {
    signer().sign(upload, UntypedMap{{"when", platform::Date::now()}});
  });
  EXPECT_NE(as<DataSigningError>(error), nullptr);
}

TEST_F(DataSignerTest, TheSignatureChangesWithTheSecond) {
  const auto a = signer(platform::Date::fromTimeIntervalSince1970(1700000000.1)).sign(upload, {});
  const auto b = signer(platform::Date::fromTimeIntervalSince1970(1700000000.3)).sign(upload, {});
  const auto c = signer(platform::Date::fromTimeIntervalSince1970(1700000001.1)).sign(upload, {});
  // The fractions .1 and .3 both round to 1700000000, so nonce and signature agree; 1700000001.1
  // rounds to the next second and changes both.
  EXPECT_EQ(a, b);
  EXPECT_NE(a.signature, c.signature);
  EXPECT_EQ(c.captureNonce, "app-71700000001");
  // The nearest whole second.
  EXPECT_EQ(
      signer(platform::Date::fromTimeIntervalSince1970(1700000000.7)).sign(upload, {}).captureNonce,
      "app-71700000001");
}

TEST_F(DataSignerTest, ASourceThatCannotBeReadFailsTheSignature) {
  const auto error = failureOf([&] {
    signer().sign(InputStreamUtility::Source::file("/nonexistent/upload.jpg"), std::nullopt);
  });
  // The read failure surfaces as std::system_error, whereas metadata that is not JSON gives
  // DataSigningError.
  EXPECT_NE(as<std::system_error>(error), nullptr);
}

struct KeyCase {
  const char* name;
  std::map<std::string, std::string> setting;
};

class SigningKeySettingTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SigningKeySettingTest, AnythingButThirtyTwoBytesFailsAndIsReadAgainNextTime) {
  KeySetting setting{GetParam().setting};
  const auto key = setting.key();
  const DataSigner signer(testing::makeToken("https://api.example.test"), deviceDTO, key);
  const auto source = InputStreamUtility::Source::data(platform::Data::fromString("x"));
  // Signing twice through the same signer shows that a bad key keeps failing in the same way and
  // is not taken as obtained after the first attempt.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto error = failureOf([&] { signer.sign(source, std::nullopt); });
    const auto* idvError = as<portica::IdvError>(error);
    ASSERT_NE(idvError, nullptr);
    EXPECT_EQ(idvError->type(), portica::IdvErrorType::networkException);
    // Each row expects this same type and message, so a caller cannot tell a missing key from a
    // malformed one.
    EXPECT_EQ(idvError->message(), "Initialization failed");
  }
  // Changes the map the existing key reads from, so the same signer must recover without being
  // rebuilt.
  setting.values = {{UploadSigningKey::keyVariable, kKey.base64EncodedString()}};
  EXPECT_NO_THROW(signer.sign(source, std::nullopt));
  // Once obtained the key stays, whatever the setting says later.
  setting.values.clear();
  EXPECT_NO_THROW(signer.sign(source, std::nullopt));
}

// 31 and 33 bytes sit on either side of the required 32. The last row shows that a key file that
// does not exist fails in the same way as a bad value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SigningKeySettingTest,
    ::testing::Values(
        KeyCase{"missing", {}},
        KeyCase{"tooShort",
                {{UploadSigningKey::keyVariable,
                  platform::Data(std::vector<std::uint8_t>(31, 1)).base64EncodedString()}}},
        KeyCase{"tooLong",
                {{UploadSigningKey::keyVariable,
                  platform::Data(std::vector<std::uint8_t>(33, 1)).base64EncodedString()}}},
        KeyCase{"notBase64", {{UploadSigningKey::keyVariable, "not*base64"}}},
        KeyCase{"missingFile", {{UploadSigningKey::keyFileVariable, "/nonexistent/key"}}}),
    kit::testing::RowName());

TEST(UploadSigningKeyTest, ReadsTheKeyFromAFileNamedByTheSetting) {
  // The process id keeps test processes running at the same time from sharing one file.
  const auto path =
      std::filesystem::temp_directory_path() / ("signing-key-" + std::to_string(::getpid()));
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the key is read. The trailing newline must not count as part of the base64 text.
  std::ofstream(path) << kKey.base64EncodedString() << "\n";
  UploadSigningKey key([&](const std::string& name) -> std::optional<std::string> {
    if (name == UploadSigningKey::keyFileVariable) return path.string();
    return std::nullopt;
  });
  EXPECT_EQ(key.key(), kKey);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace core
