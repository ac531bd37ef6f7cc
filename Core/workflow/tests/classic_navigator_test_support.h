#pragma once
// Helpers of the classic navigator's tests: a consent check with a fixed
// answer, steps, module outputs, and a reader of the stream. The camera tests' log
// recorder and polling serve here too.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Core/analytics/logging.h"
#include "Core/camera/tests/camera_test_support.h"
#include "Core/foundation/json.h"
#include "Core/workflow/classic_navigator.h"
#include "Core/workflow/internal_consent.h"
#include "Core/workflow/user_consent_processing.h"
#include "platform/coding/json_decoder.h"
#include "public-api/document.h"
#include "public-api/face_photo.h"
#include "public-api/proof_of_address.h"
#include "public-api/welcome.h"

namespace core::testing {

// The texts of the records at one level, in order.
inline std::vector<std::string> messagesAt(const CameraLogRecorder& logger, Logging::Level level) {
  std::vector<std::string> texts;
  for (const auto& record : logger.records(level)) texts.push_back(record.message);
  return texts;
}

// Answers as told, or fails; counts the questions.
class FixedConsentCheck final : public UserConsentProcessing {
 public:
  explicit FixedConsentCheck(std::optional<bool> answer) : answer_(answer) {}

  bool doesUserRequireConsentPresentation(std::stop_token) const override {
    ++asked;
    if (!answer_) throw std::runtime_error("consent check failed");
    return *answer_;
  }

  mutable std::atomic<int> asked{0};

 private:
  std::optional<bool> answer_;
};

using Steps = std::vector<std::shared_ptr<const portica::Step>>;

inline std::shared_ptr<const portica::Step> welcomeStep() {
  return std::make_shared<const portica::Welcome>();
}

inline std::shared_ptr<const portica::Step> documentStep(
    portica::NFCPolicy policy = portica::NFCPolicy::optional,
    std::optional<std::string> key = std::nullopt) {
  return std::make_shared<const portica::Document>(
      std::move(key), portica::Document::DocumentOptions{policy, std::nullopt});
}

inline std::shared_ptr<const portica::Step> facePhotoStep(
    std::optional<std::string> key = std::nullopt) {
  return std::make_shared<const portica::FacePhoto>(std::move(key),
                                                    portica::FacePhoto::FacePhotoOptions{true});
}

inline std::shared_ptr<const portica::Step> consentStep() {
  return std::make_shared<const InternalConsent>();
}

inline std::shared_ptr<const portica::Step> proofOfAddressStep(const std::string& json) {
  return std::make_shared<const portica::ProofOfAddress>(
      platform::JSONDecoder().decode<portica::ProofOfAddress>(json));
}

constexpr const char* kFrontId = "0E4D6C1B-2A5F-4B8E-9C3D-1F2A3B4C5D6E";
constexpr const char* kBackId = "1A2B3C4D-5E6F-4A1B-8C2D-3E4F5A6B7C8D";
constexpr const char* kChipId = "2B3C4D5E-6F7A-4B2C-9D3E-4F5A6B7C8D9E";
constexpr const char* kFaceId = "3C4D5E6F-7A8B-4C3D-8E4F-5A6B7C8D9E0F";

// A two-sided passport as the document module reports it, with the chip's
// access data when given.
inline std::string documentOutput(const std::string& nfc = "") {
  return std::string(R"({"documentType": "passport", "documentVersion": "1", "issuingCountry":
      "FRA", "sides": {"front": {"id": ")") +
         kFrontId + R"("}, "back": {"id": ")" + kBackId + R"("}})" +
         (nfc.empty() ? "" : R"(, "nfc": )" + nfc) + "}";
}

inline std::string faceOutput(const std::string& id = kFaceId) {
  return R"({"id": ")" + id + R"(", "variant": "standard"})";
}

inline JSON json(const std::string& text) {
  return platform::JSONDecoder().decode<JSON>(text);
}

inline SDKConfigResponse consentsEnabled(bool enabled) {
  SDKConfigResponse response = SDKConfigResponse::defaultValue();
  response.sdkFeatures.enableRequireApplicantConsents = enabled;
  return response;
}

// Every element the stream holds now (it must not wait), and whether it
// has ended.
struct StreamReading {
  std::vector<CaptureInstruction> elements;
  bool ended = false;
};

inline StreamReading readAvailable(const platform::Channel<CaptureInstruction>& channel,
                                   std::size_t count) {
  StreamReading reading;
  for (std::size_t i = 0; i < count; ++i) {
    auto element = channel.next();
    if (!element) {
      reading.ended = true;
      break;
    }
    reading.elements.push_back(std::move(*element));
  }
  return reading;
}

inline std::vector<std::string> idsOf(const std::vector<Instruction>& instructions) {
  std::vector<std::string> ids;
  for (const auto& instruction : instructions) ids.push_back(instruction.id);
  return ids;
}

}  // namespace core::testing
