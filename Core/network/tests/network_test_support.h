#pragma once
// Shared pieces of the networking tests: a sleeper that records instead of
// waiting, clients wired like the kit's own against the sandbox service, and
// tokens.

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/foundation/application_info_provider.h"
#include "Core/foundation/integration_metadata.h"
#include "Core/foundation/json_coders.h"
#include "Core/foundation/sdk_token.h"
#include "Core/network/default_api_headers.h"
#include "Core/network/network_client.h"
#include "Core/network/network_operation_executor.h"
#include "Core/network/pralix_multipart_request.h"
#include "Core/network/pralix_network_client.h"
#include "Core/network/workflow_task_id_store.h"
#include "platform/coding/data.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/http/url_session.h"

namespace core::testing {

// Records every wait; a stopped token fails the wait as the real one does.
// The record is shared with the closures it hands out: a request still
// retrying on a process-wide queue after its test has ended records into
// memory that is still there.
class RecordingSleeper {
 public:
  NetworkOperationExecutor::Sleeper sleeper() {
    return [record = record_](std::chrono::nanoseconds duration, std::stop_token stopToken) {
      std::lock_guard lock(record->mutex);
      record->waits.push_back(duration);
      if (stopToken.stop_requested()) throw platform::CancellationError();
    };
  }
  std::vector<std::chrono::nanoseconds> waits() const {
    std::lock_guard lock(record_->mutex);
    return record_->waits;
  }

 private:
  struct Record {
    std::mutex mutex;
    std::vector<std::chrono::nanoseconds> waits;
  };
  std::shared_ptr<Record> record_ = std::make_shared<Record>();
};

// The API encoder: snake-case keys, sorted, compact.
inline platform::JSONEncoder apiEncoder() {
  platform::JSONEncoder encoder = snakeEncoder();
  encoder.outputFormatting = platform::OutputFormatting::sortedKeys;
  return encoder;
}

// A session of the client's own by default: its kept-alive connections close
// with it, so a service the test stops is not left waiting on them.
inline std::shared_ptr<NetworkClient> makeNetworkClient(
    const NetworkOperationExecutor::Sleeper& sleeper, platform::JSONEncoder encoder = apiEncoder(),
    std::shared_ptr<const platform::URLSession> session =
        std::make_shared<const platform::URLSession>()) {
  return std::make_shared<NetworkClient>(std::move(session),
                                         std::make_shared<NetworkOperationExecutor>(sleeper),
                                         snakeDecoder(), std::move(encoder));
}

inline std::string base64url(const std::string& text) {
  std::string result = platform::Data::fromString(text).base64EncodedString();
  for (auto& c : result) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!result.empty() && result.back() == '=') result.pop_back();
  return result;
}

// A token for the API at `apiURL`, the applicant and the client.
inline SDKToken makeToken(const std::string& apiURL, const std::string& applicantId = "applicant-1",
                          const std::string& clientUUID = "client-1") {
  SDKToken token;
  token.jwtToken.urls.pralixApiUrl = apiURL;
  token.jwtToken.payload.clientUUID = clientUUID;
  token.jwtToken.payload.applicantId = applicantId;
  token.rawToken =
      base64url(R"({"alg":"HS256","typ":"JWT"})") + "." +
      base64url(R"({"urls":{"pralix_api_url":")" + apiURL + R"("},"payload":{"client_uuid":")" +
                clientUUID + R"(","app":")" + applicantId + R"("}})") +
      ".signature";
  return token;
}

struct FixedIntegrationMetadata : IntegrationMetadataProviding {
  explicit FixedIntegrationMetadata(SDKIntegrationMetadata metadata)
      : metadata(std::move(metadata)) {}
  SDKIntegrationMetadata integrationMetadata() const override { return metadata; }
  SDKIntegrationMetadata metadata;
};

struct FixedApplicationInfo : ApplicationInfoProviding {
  std::string minimumOSVersion() const override { return "1"; }
  std::string targetVersion() const override { return "2"; }
  std::string applicationId() const override { return "com.example.host"; }
  std::string applicationVersion() const override { return "3"; }
};

// The API client as the kit wires it, for the token's API; it reads the
// current workflow task from `taskIdStore`.
inline std::shared_ptr<PralixNetworkClient> makePralixNetworkClient(
    const SDKToken& token, const NetworkOperationExecutor::Sleeper& sleeper,
    std::shared_ptr<const WorkflowTaskIdProviding> taskIdStore =
        std::make_shared<WorkflowTaskIdStore>()) {
  return std::make_shared<PralixNetworkClient>(
      makeNetworkClient(sleeper), token,
      std::make_shared<DefaultAPIHeaders>(token,
                                          std::make_shared<FixedIntegrationMetadata>(
                                              SDKIntegrationMetadata{"core", "native", "100.16.0"}),
                                          std::make_shared<FixedApplicationInfo>(), apiEncoder()),
      std::move(taskIdStore));
}

// A document upload, as a capture module sends one.
struct DocumentUpload : PralixMultipartRequest {
  explicit DocumentUpload(FormData form) : form(std::move(form)) {}
  PralixPath pralixPath() const override { return PralixPath::documentUpload(); }
  RequestMethod method() const override { return RequestMethod::post; }
  FormData formData() const override { return form; }
  FormData form;
};

// Runs `body` and gives what it threw.
template <class F>
std::exception_ptr failureOf(F&& body) {
  try {
    body();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

template <class E>
const E* as(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const E& typed) {
    // The object lives as long as the caller's exception_ptr.
    return &typed;
  } catch (...) {
  }
  return nullptr;
}

}  // namespace core::testing
