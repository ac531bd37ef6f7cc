// Reads through the shared URL session while the process exits, at the point
// its argument names, and exits 0 only if every read got the loopback
// server's answer:
//   atexit-handler   a read in a function given to std::atexit before the
//                    session's first use, so it runs after the statics made
//                    since are destroyed
//   thread-at-exit   a read a thread started before main returned, which
//                    the server answers only from such a function: the
//                    thread is still reading while those statics go

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <string_view>
#include <thread>

#include "platform/http/shared_url_session.h"
#include "platform/http/tests/loopback_server.h"

namespace {

constexpr std::string_view kAnswer = "the whole answer";

// Made before main, so they outlive every function given to std::atexit.
platform::testing::LoopbackServer server;
std::promise<void> heldRequestArrived;
std::promise<void> heldAnswerReleased;
std::thread reader;

// The session keeps no connection open to a server that is stopped at exit.
void answer(httplib::Response& response) {
  response.set_header("Connection", "close");
  response.set_content(std::string(kAnswer), "text/plain");
}

void readAndCheck(const char* path, const char* where) {
  const auto [data, response] =
      platform::sharedURLSession()->data(*platform::URL::fromString(server.url(path)));
  if (response.statusCode != 200 || data.toString() != kAnswer) {
    std::fprintf(stderr, "wrong answer read in %s\n", where);
    std::_Exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view point = argc == 2 ? argv[1] : "";
  server.routes().Get(
      "/answer", [](const httplib::Request&, httplib::Response& response) { answer(response); });
  server.routes().Get("/held", [released = heldAnswerReleased.get_future().share()](
                                   const httplib::Request&, httplib::Response& response) {
    heldRequestArrived.set_value();
    released.wait();
    answer(response);
  });
  // The server's own function-local statics are made now, before any
  // function is given to std::atexit, so that they outlive it too.
  if (!httplib::Client("127.0.0.1", server.start()).Get("/answer")) return 70;
  if (point == "atexit-handler") {
    std::atexit([] { readAndCheck("/answer", "an atexit handler"); });
    readAndCheck("/answer", "main");
  } else if (point == "thread-at-exit") {
    std::atexit([] {
      heldAnswerReleased.set_value();
      reader.join();
    });
    reader = std::thread(readAndCheck, "/held", "a thread still reading at exit");
    heldRequestArrived.get_future().wait();
  } else {
    std::fprintf(stderr, "usage: shared_session_at_exit atexit-handler|thread-at-exit\n");
    return 64;
  }
  return 0;
}
