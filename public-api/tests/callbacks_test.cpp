/*
 * Exercises the closures an integrator supplies, the token handler that travels with them, and the
 * JSON form of analytics events. Each closure is fetched through an accessor of Callbacks and then
 * called, with results collected in one list so that their order is checked as well. The token
 * handler answers from a second thread, so a test has to wait for it before reading the answer.
 * Events are compared as exact text when written and by member when read.
 */
#include "public-api/callbacks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "public-api/face_capture_results.h"
#include "public-api/face_photo_media_result.h"
#include "public-api/tests/coding_checks.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::encoded;
using checks::Failure;
using checks::Kind;

// Answers token requests later, from its own thread, as a real store might.
class TokenStore final : public BiometricsTokenHandler {
 public:
  void onTokenRequested(const std::string& customerUserHash,
                        std::function<void(std::string)> completion) override {
    // The hash and the completion are copied or moved into the thread, since the caller's
    // reference may be gone when it runs. Assigning to worker_ joins a thread still running from
    // an earlier request.
    worker_ = std::jthread([this, customerUserHash, completion = std::move(completion)] {
      completion(stored_ + ":" + customerUserHash);
    });
  }
  void onTokenGenerated(const std::string& customerUserHash,
                        const std::string& encryptedBiometricToken) override {
    // Keeps a single token, so a later call replaces it. The worker reads this string without a
    // lock, so a token must not be stored while a request is still being answered.
    stored_ = encryptedBiometricToken + "@" + customerUserHash;
  }
  void wait() {
    // Joining a thread that was not started, or was already joined, would throw, hence the check.
    if (worker_.joinable()) worker_.join();
  }

 private:
  std::string stored_;
  // Declared after stored_ so that it is destroyed first: the destructor of std::jthread joins,
  // and the thread may still be reading the string.
  std::jthread worker_;
};

// Three closures are enough to construct Callbacks. The accessors are tested as conditions here,
// without calling what they return.
TEST(CallbacksTest, OptionalMembersMayBeAbsent) {
  const Callbacks callbacks([](const auto&) {}, [](const IdvError&) {}, [](UserAction) {});
  EXPECT_TRUE(callbacks.onComplete());
  EXPECT_FALSE(callbacks.onMedia());
  EXPECT_FALSE(callbacks.onAnalytics());
  EXPECT_EQ(callbacks.biometricsTokenHandler(), nullptr);
}

TEST(CallbacksTest, DeliversEveryOutcomeToTheIntegratorsClosures) {
  std::vector<std::string> seen;
  auto store = std::make_shared<TokenStore>();
  // The closures capture seen by reference, so it must outlive them. Holding a const Callbacks
  // also shows that every accessor used below works on a const object.
  const auto callbacks = std::make_shared<const Callbacks>(
      [&](const Callbacks::CaptureResults& results) {
        for (const auto& [key, result] : results) seen.push_back(key + "=" + result->type());
      },
      [&](const IdvError& error) { seen.push_back(error.message()); },
      [&](UserAction action) { seen.emplace_back(value(action)); },
      [&](const MediaResult& media) { seen.push_back("media " + media.key()); },
      [&](const IdvEvent& event) { seen.push_back("event " + event.identifier); }, store);

  // One entry with key "selfie" reaches the first closure, which adds "selfie=facePhoto" to the
  // list.
  callbacks->onComplete()({{"selfie", std::make_shared<FacePhotoCaptureResult>(platform::UUID())}});
  callbacks->onError()(IdvError(IdvErrorType::missingSteps, std::nullopt, platform::UUID()));
  callbacks->onUserExit()(UserAction::userConsentDenied);
  callbacks->onMedia()(FacePhotoMediaResult("selfie", MediaFile{}));
  callbacks->onAnalytics()(IdvEvent{"screen_viewed", {"", ""}});
  EXPECT_EQ(seen,
            (std::vector<std::string>{"selfie=facePhoto",
                                      "Flow cannot be initialised due to empty 'steps' declaration",
                                      "ConsentDenied", "media selfie", "event screen_viewed"}));

  // The token has to be stored before it is requested. The store then holds "sealed@user-1", and
  // the answer appends a colon and the hash again.
  callbacks->biometricsTokenHandler()->onTokenGenerated("user-1", "sealed");
  std::string token;
  callbacks->biometricsTokenHandler()->onTokenRequested(
      "user-1", [&](std::string answer) { token = std::move(answer); });
  // The completion writes token on the worker thread. Joining first makes that write complete and
  // visible; reading earlier would be a data race.
  store->wait();
  EXPECT_EQ(token, "sealed@user-1:user-1");
}

TEST(UserActionTest, RawValuesMatchExactly) {
  EXPECT_EQ(platform::fromRawValue<UserAction>("UserExit"), UserAction::userExit);
  EXPECT_EQ(platform::fromRawValue<UserAction>("userExit"), std::nullopt);
  EXPECT_EQ(platform::fromRawValue<UserAction>("UserExit "), std::nullopt);
  // Raw texts cannot be derived from the enumerator names: this one lacks "Flow" and spells "Nfc"
  // differently.
  EXPECT_EQ(value(UserAction::requiredNFCFlowNotCompleted), "RequiredNfcNotCompleted");
  EXPECT_EQ(value(UserAction::permissionsDenied), "PermissionsDenied");
}

TEST(IdvEventTest, EncodesIdentifierAndMetadata) {
  EXPECT_EQ(
      encoded(IdvEvent{"document_captured", {"", ""}}),
      R"({"identifier":"document_captured","eventMetadata":{"runtimeId":"","generatedAt":""}})");
  // Both objects list their keys in the reverse of the written order, which shows that reading
  // goes by key. The two metadata members come back as the same text, character for character.
  const auto event =
      decoded<IdvEvent>(R"({"eventMetadata":{"generatedAt":"2024-05-01T10:00:00.000000Z",)"
                        R"("runtimeId":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"},"identifier":"x"})");
  EXPECT_EQ(event.identifier, "x");
  EXPECT_EQ(event.eventMetadata.runtimeId, "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
  EXPECT_EQ(event.eventMetadata.generatedAt, "2024-05-01T10:00:00.000000Z");
}

class IdvEventFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(IdvEventFailureTest, Fails) {
  checks::expectFailure<IdvEvent>(GetParam());
}

// Both metadata members are required, as is the metadata itself. A missing key is reported at its
// enclosing object, so the absent time gives the path "eventMetadata" with the key "generatedAt",
// while a number in place of the id gives the full path down to the member.
INSTANTIATE_TEST_SUITE_P(
    Rejected, IdvEventFailureTest,
    ::testing::Values(
        Failure{"OnlyIdentifier", R"({"identifier":"x"})", Kind::keyNotFound, "<root>",
                "eventMetadata"},
        Failure{"IdentifierNull",
                R"({"identifier":null,"eventMetadata":{"runtimeId":"","generatedAt":""}})",
                Kind::valueNotFound, "identifier"},
        Failure{"MetadataWithoutTime", R"({"identifier":"x","eventMetadata":{"runtimeId":""}})",
                Kind::keyNotFound, "eventMetadata", "generatedAt"},
        Failure{"MetadataNotAnObject", R"({"identifier":"x","eventMetadata":"m"})",
                Kind::typeMismatch, "eventMetadata"},
        Failure{"RuntimeIdNotText",
                R"({"identifier":"x","eventMetadata":{"runtimeId":1,"generatedAt":""}})",
                Kind::typeMismatch, "eventMetadata.runtimeId"}),
    kit::testing::RowName());

}  // namespace
}  // namespace portica
