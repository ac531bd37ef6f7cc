// Builds API requests while the process exits, at the point its argument
// names, and exits 0 only if every request carries the base fields
// "Accept" and "Content-Type" reading "application/json":
//   atexit-handler   a request built in a function given to std::atexit
//                    before the first request, so it runs after the statics
//                    made since are destroyed
//   thread-at-exit   a run's thread that built a request before main
//                    returned builds its next one only once such a function
//                    releases it, while the process exits

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string_view>
#include <thread>

#include "Core/network/default_request.h"

namespace {

// Made before main, so they outlive every function given to std::atexit.
std::promise<void> firstRequestBuilt;
std::promise<void> nextRequestReleased;
std::thread run;

void buildAndCheck(const char* where) {
  const core::DefaultRequest request{.path = "/v3.6/probe",
                                     .host = core::RequestHost::custom("https://api.test")};
  const auto built = request.urlRequest(platform::JSONEncoder());
  if (built.value("Accept") != "application/json" ||
      built.value("Content-Type") != "application/json") {
    std::fprintf(stderr, "wrong base fields in a request built in %s\n", where);
    std::_Exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view point = argc == 2 ? argv[1] : "";
  if (point == "atexit-handler") {
    std::atexit([] { buildAndCheck("an atexit handler"); });
  } else if (point == "thread-at-exit") {
    std::atexit([] {
      nextRequestReleased.set_value();
      run.join();
    });
    run = std::thread([released = nextRequestReleased.get_future()] {
      buildAndCheck("a run's thread");
      firstRequestBuilt.set_value();
      released.wait();
      buildAndCheck("a run's thread while the process exits");
    });
    firstRequestBuilt.get_future().wait();
    return 0;
  } else {
    std::fprintf(stderr, "usage: default_request_at_exit atexit-handler|thread-at-exit\n");
    return 64;
  }
  buildAndCheck("main");
  return 0;
}
