/*
 * Gives the classic navigator's tests their fakes, builders and small converters. Both fakes are
 * called through const methods, so what they record is mutable and guarded by a mutex or held in
 * an atomic, and a test may read it while another thread still calls them. The step builders all
 * return the same pointer-to-const type, so their results can be mixed in one Steps list. What
 * comes out of the navigator's channel is copied into plain values that a test can compare.
 */
#pragma once
// Pieces of the classic navigator's tests: a logger that keeps its records,
// a consent check with a fixed answer, steps, and a reader of the stream.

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
#include "Core/foundation/json.h"
#include "Core/runtime/classic_navigator.h"
#include "Core/workflow/internal_consent.h"
#include "Core/workflow/user_consent_processing.h"
#include "platform/coding/json_decoder.h"
#include "public-api/document.h"
#include "public-api/face_photo.h"
#include "public-api/proof_of_address.h"
#include "public-api/welcome.h"

namespace core::testing {

// Polls until the condition holds; the limit only guards against a hang.
inline bool eventuallyTrue(const std::function<bool()>& condition) {
  // The steady clock keeps a change of the system time from moving the deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    // Checked after the condition, so a condition that already holds returns true at once, without
    // a sleep.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class ClassicLogRecorder final : public Logging {
 public:
  struct Record {
    Level level;
    std::string message;
  };

  // Keeps level and text and drops the error, the map and the location. The message is produced
  // while the lock is held, so a producer must not log to this same recorder: the mutex is not
  // recursive.
  void log(Level level, std::exception_ptr, LogMessageProducer message, UntypedMap,
           SourceLocation) const override {
    std::lock_guard lock(mutex_);
    records_.push_back({level, message().value});
  }
  // Returns copies in the order they were logged, so the caller holds nothing that a later log
  // call could move.
  std::vector<std::string> messages(Level level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& record : records_) {
      if (record.level == level) texts.push_back(record.message);
    }
    return texts;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<Record> records_;
};

// Answers as told, or fails; counts the questions.
class FixedConsentCheck final : public UserConsentProcessing {
 public:
  explicit FixedConsentCheck(std::optional<bool> answer) : answer_(answer) {}

  bool doesUserRequireConsentPresentation(std::stop_token) const override {
    // Counted before the possible throw, so a failed check counts as a question too.
    ++asked;
    if (!answer_) throw std::runtime_error("consent check failed");
    return *answer_;
  }

  mutable std::atomic<int> asked{0};

 private:
  // Empty means that the check throws, which is not the same as an answer of false.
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

inline JSON json(const std::string& text) {
  return platform::JSONDecoder().decode<JSON>(text);
}

// Starts from the default response, so the consents flag is the one thing a test sets.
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

// Takes at most count elements out of the channel. With two elements and then the end, a count of
// 3 reads both and sets ended, while a count of 2 leaves ended false.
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
