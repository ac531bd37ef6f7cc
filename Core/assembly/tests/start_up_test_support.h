#pragma once
// What the start-up tests share: tokens with or without issuer and subject,
// callbacks that record what reaches the integrator, and the classic steps.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/analytics/tests/recording_logger.h"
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

using testing::RecordingLogger;

inline const std::string kFlowEnded = "fatal SDK flow ended with an error";

}  // namespace core::start_up_testing
