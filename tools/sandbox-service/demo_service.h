#pragma once
// The local service as the demo runs it: the verification service and the
// content host in one, with pages a person can walk (or that continue by
// themselves), SDK tokens made the way an integrator's backend would, a
// fresh workflow run (a document task, then a face task) for every workflow
// token, and a record of what each flow reached.
//
//   POST /demo/tokens   {"flow": "classic"|"workflow"} -> {"id", "flow", "token"}
//   POST /demo/events   {"event": "..."} with the flow's token as bearer
//   GET  /demo/record   the record (see record())
//
// Every request that carries a flow's token adds what it shows the flow
// reached: "configuration", "run polled", "task <definition> completed",
// "run finished", and the events pages and the host report ("page
// document", "media document", "finished document", "onComplete", ...).
// Each is noted once per flow, in the order first reached.

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/sandbox-service/sandbox_service.h"

namespace sandbox {

struct DemoOptions {
  // Pages press their own Continue button after `pageDelay`.
  bool automatic = false;
  std::chrono::milliseconds pageDelay{1500};
  // Rewritten whole (through a temporary file) whenever the record changes.
  std::optional<std::filesystem::path> recordFile;
};

struct DemoFlow {
  std::string id;    // "classic-1", "workflow-2", ...
  std::string flow;  // "classic" or "workflow"
  std::string token;
  std::vector<std::string> reached;
};

class DemoService {
 public:
  explicit DemoService(DemoOptions options = {});
  ~DemoService();
  DemoService(const DemoService&) = delete;
  DemoService& operator=(const DemoService&) = delete;

  // Serves on 127.0.0.1 at `port`, or at a free port when it is 0 or taken;
  // returns the port.
  int start(int port = 0);
  void stop();
  std::string baseURL() const;

  // Answers the kit's configuration this late, as a distant backend would,
  // so that the kit's loading screen shows for a moment.
  void setConfigurationDelay(std::chrono::milliseconds delay);

  // A token for a new flow of the kind ("classic" or "workflow"); nothing
  // for another kind.
  std::optional<DemoFlow> makeFlow(const std::string& kind);
  std::vector<DemoFlow> flows() const;
  // {"flows": [{"id", "flow", "reached": [...]}, ...]} (no tokens)
  std::string record() const;

  SandboxService& service() { return service_; }

 private:
  void note(const std::string& token, const std::string& milestone);
  void observe(const RecordedRequest& request, const ScriptedResponse& answer);
  void writeRecord() const;

  DemoOptions options_;
  SandboxService service_;
  mutable std::mutex mutex_;
  mutable std::mutex fileMutex_;
  std::vector<DemoFlow> flows_;
};

}  // namespace sandbox
