#pragma once
// A local verification service for tests and the demo: an HTTP server on
// loopback that answers what the kit calls. It is a test double, not a copy
// of the kit's logic: every answer is either a fixed default or what a test
// scripted, and every request it receives is recorded for assertions.
//
//   sandbox::SandboxService service;
//   service.script("GET", "/v3.6/workflow_runs/run-1", {{503}, {200, R"({...})"}});
//   service.start();
//   ... the kit talks to service.baseURL() ...
//   EXPECT_EQ(service.requests("/v3.6/workflow_runs/run-1").size(), 2);

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sandbox {

struct RecordedPart {
  std::string name;
  std::string filename;
  std::string contentType;
  std::string content;
};

struct RecordedRequest {
  std::string method;
  std::string path;  // as sent, percent-encoding kept
  std::map<std::string, std::string> query;
  // Names in lower case; the raw bytes of every value.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The parts of a multipart/form-data body.
  std::vector<RecordedPart> parts;

  // The first value of a header, any case of its name; empty when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

struct ScriptedResponse {
  ScriptedResponse(int status = 200, std::string body = "{}",
                   std::chrono::milliseconds delay = std::chrono::milliseconds(0))
      : status(status), body(std::move(body)), delay(delay) {}

  int status = 200;
  std::string body = "{}";
  std::string contentType = "application/json";
  std::chrono::milliseconds delay{0};
  std::vector<std::pair<std::string, std::string>> headers;
};

class SandboxService {
 public:
  SandboxService();
  ~SandboxService();
  SandboxService(const SandboxService&) = delete;
  SandboxService& operator=(const SandboxService&) = delete;

  // Serves on 127.0.0.1 at a free port (or the given one); returns the port.
  int start(int port = 0);
  void stop();
  int port() const;
  // "http://127.0.0.1:<port>"
  std::string baseURL() const;

  // Answers `method` on `path` (exact, percent-encoding kept) with the
  // responses in turn; the last one repeats. Replaces an earlier script and
  // takes precedence over the built-in answers.
  void script(const std::string& method, const std::string& path,
              std::vector<ScriptedResponse> responses);
  // Answers every path that starts with `prefix`.
  void scriptPrefix(const std::string& method, const std::string& prefix,
                    std::vector<ScriptedResponse> responses);

  // Everything received so far, in order of arrival; or only what hit `path`.
  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(const std::string& path) const;
  void clearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sandbox
