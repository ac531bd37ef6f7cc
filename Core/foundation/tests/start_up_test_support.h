#pragma once
// What the start-up tests share: tokens with or without issuer and subject,
// callbacks that record what reaches the integrator, and the classic steps.

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/network/tests/network_test_support.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "public-api/callbacks.h"
#include "public-api/document.h"
#include "public-api/face_photo.h"
#include "public-api/welcome.h"

namespace core::start_up_testing {

// A token the decoder reads, for the API at the address, with the claims
// "iss" and "sub" when given.
inline std::string rawToken(std::optional<std::string> issuer, std::optional<std::string> subject,
                            const std::string& apiURL = "https://127.0.0.1:9") {
  std::string claims = R"({"urls":{"pralix_api_url":")" + apiURL +
                       R"("},"payload":{"client_uuid":"client-1","app":"applicant-1"})";
  if (issuer) claims += R"(,"iss":")" + *issuer + "\"";
  if (subject) claims += R"(,"sub":")" + *subject + "\"";
  claims += "}";
  return testing::base64url(R"({"alg":"HS256","typ":"JWT"})") + "." + testing::base64url(claims) +
         ".signature";
}

// What reached the integrator without the errors' messages: "complete",
// "error <type>" or "exit <action>".
inline std::vector<std::string> outcomes(const testing::CallbackRecorder& recorder) {
  std::vector<std::string> result;
  for (auto text : recorder.received()) {
    if (text.rfind("complete", 0) == 0) {
      text = "complete";
    } else if (const auto colon = text.find(':'); colon != std::string::npos) {
      text.resize(colon);
    }
    result.push_back(std::move(text));
  }
  return result;
}

inline std::shared_ptr<const portica::Step> welcome() {
  return std::make_shared<const portica::Welcome>();
}
inline std::shared_ptr<const portica::Step> document(std::optional<std::string> key = {}) {
  return std::make_shared<const portica::Document>(
      std::move(key), portica::Document::DocumentOptions{portica::NFCPolicy::disabled, {}});
}
inline std::shared_ptr<const portica::Step> facePhoto() {
  return std::make_shared<const portica::FacePhoto>(std::nullopt,
                                                    portica::FacePhoto::FacePhotoOptions{false});
}

}  // namespace core::start_up_testing

#include "Core/analytics/logging.h"

namespace core::start_up_testing {

// Keeps "<level> <message>" of every record, synchronously.
class RecordingLogger final : public Logging {
 public:
  void log(Level level, std::exception_ptr, LogMessageProducer message, UntypedMap,
           SourceLocation location) const override {
    std::lock_guard lock(mutex_);
    records_.push_back(std::string(platform::rawValue(level)) + " " + message().value);
    functions_.push_back(location.function_name());
  }
  std::vector<std::string> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  // The function each record names, in the same order.
  std::vector<std::string> functions() const {
    std::lock_guard lock(mutex_);
    return functions_;
  }
  std::size_t count(const std::string& record) const {
    const auto all = records();
    return std::count(all.begin(), all.end(), record);
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<std::string> records_;
  mutable std::vector<std::string> functions_;
};

inline const std::string kFlowEnded = "fatal SDK flow ended with an error";

}  // namespace core::start_up_testing
