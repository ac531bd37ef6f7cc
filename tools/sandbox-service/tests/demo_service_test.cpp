// The demo service: the program prints where it serves (another port when
// the asked one is taken) and ends cleanly; tokens start flows; what each
// flow reached is recorded from the kit's requests and the pages' events,
// and the record file says the same as the service.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/coding/data.h"
#include "platform/http/url_session.h"
#include "tests/support/loopback_port.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/demo_service.h"

namespace sandbox {
namespace {

using Json = nlohmann::json;

// The reply cut down to what the tests compare. A request that fails on the way gives no Answer:
// send() lets the session's exception through, and that fails the test.
struct Answer {
  std::string body;
  int status = 0;
};

// Sends one request and blocks until the reply is there, with a session of its own for each call.
// An empty token leaves the Authorization header out and an empty body leaves the request without
// one, so the defaults make a plain anonymous request.
Answer send(const std::string& url, const std::string& method, const std::string& body = "",
            const std::string& token = "", const platform::HTTPHeaderFields& headers = {}) {
  platform::URLRequest request(*platform::URL::fromString(url));
  request.httpMethod = method;
  request.setValue("application/json", "Content-Type");
  if (!token.empty()) request.setValue("Bearer " + token, "Authorization");
  for (const auto& [name, value] : headers) request.setValue(value, name);
  if (!body.empty()) request.httpBody = platform::Data::fromString(body);
  platform::URLSession session;
  auto [data, response] = session.data(request);
  return {data.toString(), response.statusCode};
}

// The program, its standard output read line by line.
class Program {
 public:
  explicit Program(const std::vector<std::string>& arguments) {
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Runs in the child before the program starts: whatever it prints to standard output goes into
    // the pipe that line() reads. Standard error stays the test's own.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    // posix_spawn takes pointers to non-const characters but does not write through them, hence
    // the casts. The strings belong to `arguments`, which outlives the call.
    std::vector<char*> argv{const_cast<char*>(SANDBOX_SERVICE_PROGRAM)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument list has no count; the null pointer is what ends it.
    argv.push_back(nullptr);
    // posix_spawn returns the error number itself, with 0 for success, so the result is kept while
    // the cleanup below runs in either case.
    const int spawned =
        posix_spawn(&pid_, SANDBOX_SERVICE_PROGRAM, &actions, nullptr, argv.data(), environ);
    // The parent's write end has to be closed as well: a pipe reports end of file only once no
    // writer is left, so line() would otherwise block for ever on a program that exits without
    // printing.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    output_ = pipe[0];
    if (spawned != 0) throw std::runtime_error("the program did not start");
  }
  // Ends and reaps the child when the test did not call end() itself, so that a failed assertion
  // leaves no service running.
  ~Program() {
    if (pid_ > 0) end();
    ::close(output_);
  }

  // The next line it prints; empty once it closed its output.
  std::string line() {
    // Read a byte at a time, so that nothing past the newline is taken from the pipe and the next
    // call starts at the next line. It blocks until the program prints or closes its output.
    std::string text;
    char c = 0;
    while (::read(output_, &c, 1) == 1 && c != '\n') text += c;
    return text;
  }

  // Its exit status after SIGTERM; -1 when a signal ended it.
  int end() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Marks the child as reaped, so the destructor does not end it twice. A pid of 0 must not
    // reach kill(), where it means the whole process group, the test included.
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  int output_ = -1;
};

int portOf(const std::string& baseURL) {
  const std::string prefix = "http://127.0.0.1:";
  if (!baseURL.starts_with(prefix)) return 0;
  return std::stoi(baseURL.substr(prefix.size()));
}

TEST(DemoServiceProgram, PrintsWhereItServesAndEndsCleanlyOnTerm) {
  Program program({});
  // Doubles as the wait for the start: the request below relies on the address being printed once
  // it can be reached.
  const std::string url = program.line();
  ASSERT_GT(portOf(url), 0) << url;
  const auto record = send(url + "/demo/record", "GET");
  EXPECT_EQ(record.status, 200);
  // Compared as parsed JSON, so spacing does not matter.
  EXPECT_EQ(Json::parse(record.body), Json::parse(R"({"flows": []})"));
  EXPECT_EQ(program.end(), 0);
}

TEST(DemoServiceProgram, ATakenPortGivesAnother) {
  // Listening, and with no SO_REUSEPORT: the service cannot share it.
  const auto held = kit::testing::LoopbackPort::listening();
  Program byASocket({"--port", std::to_string(held.port())});
  const std::string first = byASocket.line();
  // A line that is no address would give 0 and differ too; the request below is what shows that
  // the program serves there.
  EXPECT_NE(portOf(first), held.port());
  EXPECT_EQ(send(first + "/demo/record", "GET").status, 200);

  // Another service on the port counts as taken too: they do not share it.
  Program byAService({"--port", std::to_string(portOf(first))});
  // The first program is still running here, since it lives to the end of the test, and so its
  // port is still taken.
  const std::string second = byAService.line();
  EXPECT_GT(portOf(second), 0);
  EXPECT_NE(portOf(second), portOf(first));
  EXPECT_EQ(send(second + "/demo/record", "GET").status, 200);
}

// The rows are an option without its value, a port above 65535, a port that is no number, a
// negative delay and an unknown option. An empty line means that the output closed with no address
// printed.
TEST(DemoServiceProgram, RefusesArgumentsItDoesNotKnow) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--port"}, {"--port", "70000"}, {"--port", "x"}, {"--page-delay", "-1"}, {"--what"}}) {
    Program program(arguments);
    EXPECT_EQ(program.line(), "") << ::testing::PrintToString(arguments);
  }
}

TEST(DemoServiceProgram, TheRecordFileSaysWhatTheServiceSays) {
  // Declared before the program, so it is destroyed after the program has ended and the record
  // file has a folder for as long as it may be written.
  kit::testing::TemporaryDirectory directory;
  const auto file = directory.path() / "record.json";
  Program program({"--record", file.string()});
  const std::string url = program.line();
  const auto token = send(url + "/demo/tokens", "POST", R"({"flow": "workflow"})");
  ASSERT_EQ(token.status, 200) << token.body;
  const auto flow = Json::parse(token.body);
  EXPECT_EQ(flow["id"], "workflow-1");
  send(url + "/v3.6/sdk/configurations", "POST", "{}", flow["token"]);
  send(url + "/demo/events", "POST", R"({"event": "onComplete"})", flow["token"]);

  // The file is read after the last answer and compared byte for byte, so the service has to write
  // it before it answers, and in the same form.
  const auto served = send(url + "/demo/record", "GET").body;
  std::ifstream stream(file);
  std::stringstream written;
  written << stream.rdbuf();
  EXPECT_EQ(written.str(), served);
  EXPECT_EQ(Json::parse(served)["flows"][0]["reached"],
            Json::parse(R"(["configuration", "onComplete"])"));
  EXPECT_EQ(program.end(), 0);
}

// A request of the row, with the flow's token unless it goes without.
struct Request {
  // The defaults let a row name just what differs from a bodiless request with the token. The
  // values moved from are the parameters, which hide the members of the same name.
  Request(std::string method, std::string path, std::string body = "", bool withToken = true,
          platform::HTTPHeaderFields headers = {})
      : method(std::move(method)),
        path(std::move(path)),
        body(std::move(body)),
        withToken(withToken),
        headers(std::move(headers)) {}

  std::string method;
  // May hold "<run>", as may the header values; the body is sent as it stands.
  std::string path;
  std::string body;
  bool withToken;
  platform::HTTPHeaderFields headers;
};

struct RecordRow {
  std::string name;
  std::string flow;
  std::vector<Request> requests;
  std::vector<std::string> reached;
};

// Each row gets a fresh service, so the record holds the row's one flow and numbering starts again
// at 1.
class DemoServiceRecord : public ::testing::TestWithParam<RecordRow> {
 protected:
  void SetUp() override { service.start(); }
  DemoService service;
};

TEST_P(DemoServiceRecord, NotesWhatTheFlowReachedOnceInOrder) {
  const auto& row = GetParam();
  const auto token =
      send(service.baseURL() + "/demo/tokens", "POST", R"({"flow": ")" + row.flow + R"("})");
  ASSERT_EQ(token.status, 200) << token.body;
  const auto flow = Json::parse(token.body);
  const std::string id = flow["id"];
  for (const auto& request : row.requests) {
    // "<run>" stands for the flow's run.
    const auto withRun = [&](std::string text) {
      // Searches from the start again after each replacement, which ends because an id does not
      // contain "<run>". With the id workflow-1, "<run>/tasks/<run>-face" becomes
      // "workflow-1/tasks/workflow-1-face".
      for (auto at = text.find("<run>"); at != std::string::npos; at = text.find("<run>")) {
        text.replace(at, 5, id);
      }
      return text;
    };
    platform::HTTPHeaderFields headers;
    for (const auto& [name, value] : request.headers) headers.emplace_back(name, withRun(value));
    // The status is not looked at: some rows send requests that are to be refused, and the record
    // alone decides.
    send(service.baseURL() + withRun(request.path), request.method, request.body,
         request.withToken ? flow["token"].get<std::string>() : "", headers);
  }
  const auto record = Json::parse(send(service.baseURL() + "/demo/record", "GET").body);
  ASSERT_EQ(record["flows"].size(), 1u);
  EXPECT_EQ(record["flows"][0]["flow"], row.flow);
  EXPECT_EQ(record["flows"][0]["reached"].get<std::vector<std::string>>(), row.reached);
}

const Request kConfiguration{"POST", "/v3.6/sdk/configurations", "{}"};
const Request kPoll{"GET", "/v3.6/workflow_runs/<run>"};

// The first row repeats the configuration request, which is to be noted once. The second polls
// four times, yet just "run polled" and "run finished" come of it; its document task is named in a
// header, its face task in the path. The third sends two requests without a token, an event
// without a name and a poll of a run that is not the flow's, and expects an empty list.
INSTANTIATE_TEST_SUITE_P(
    Flows, DemoServiceRecord,
    ::testing::Values(
        RecordRow{"AClassicFlowWithItsPage",
                  "classic",
                  {kConfiguration, kConfiguration,
                   Request{"POST", "/demo/events", R"({"event": "page document"})"},
                   Request{"POST", "/demo/events", R"({"event": "finished document"})"},
                   Request{"POST", "/demo/events", R"({"event": "onComplete"})"}},
                  {"configuration", "page document", "finished document", "onComplete"}},
        RecordRow{"AWorkflowRunToItsEnd",
                  "workflow",
                  {kConfiguration, kPoll,
                   Request{"POST",
                           "/v3.6/documents_capture_task/complete",
                           "{}",
                           true,
                           {{"X-PRALIX-WORKFLOW-TASK-ID", "<run>-document"}}},
                   kPoll,
                   Request{"POST", "/v3.6/workflow_runs/<run>/tasks/<run>-face/complete",
                           R"({"data": []})"},
                   kPoll, kPoll},
                  {"configuration", "run polled", "task document completed", "task face completed",
                   "run finished"}},
        RecordRow{"RequestsWithoutTheTokenOrRefusedCountForNothing",
                  "workflow",
                  {Request{"POST", "/v3.6/sdk/configurations", "{}", false},
                   Request{"POST", "/demo/events", R"({"event": "onComplete"})", false},
                   Request{"POST", "/demo/events", R"({"no event": 1})"},
                   Request{"GET", "/v3.6/workflow_runs/another-run"}},
                  {}}),
    kit::testing::RowName());

TEST(DemoServiceTokens, EachWorkflowTokenHasARunOfItsOwnAndOtherKindsAreRefused) {
  DemoService service;
  service.start();
  EXPECT_EQ(send(service.baseURL() + "/demo/tokens", "POST", R"({"flow": "other"})").status, 400);
  EXPECT_EQ(send(service.baseURL() + "/demo/tokens", "POST", "not json").status, 400);
  // The refused requests above use up no number: the first accepted one is still workflow-1. Both
  // runs stand at the document task, so polling the first has not moved the second.
  for (const char* id : {"workflow-1", "workflow-2"}) {
    const auto flow = Json::parse(
        send(service.baseURL() + "/demo/tokens", "POST", R"({"flow": "workflow"})").body);
    ASSERT_EQ(flow["id"], id);
    const auto run = Json::parse(
        send(service.baseURL() + "/v3.6/workflow_runs/" + std::string(id), "GET", "", flow["token"])
            .body);
    EXPECT_EQ(run["current_applicant_task"]["task_def_id"], "upload_document_photo");
    EXPECT_EQ(run["remaining_applicant_tasks"][0]["task_def_id"], "upload_face_photo");
  }
  EXPECT_EQ(service.flows().size(), 2u);
}

}  // namespace
}  // namespace sandbox
