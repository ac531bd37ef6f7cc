// A host that returns from main while the kit's reads are still running, at
// the moment its arguments name, and must exit 0 by itself:
//   https <url> <authority file> <milliseconds>
//       returns that long after two reads of the url start: one on a thread
//       of its own through a session trusting the authority (its set-up,
//       handshake and body), one on a worker pool, as help videos are read,
//       through the shared session (the system's authorities loaded, the
//       handshake, the refusal of the server's certificate)
//   first-use <url> <microseconds>
//       returns that long after a worker has begun the shared session's
//       first read, which sets up libcurl and the TLS library
// The server runs in the test's process: nothing here touches the TLS
// library before the kit does.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/dispatch/concurrent_queue.h"
#include "platform/http/shared_url_session.h"
#include "platform/http/url_error.h"
#include "platform/http/url_session.h"

namespace {

// Whatever the read ends with, the exit is the point: only a crash counts.
void read(const platform::URLSession& session, const std::string& address) {
  try {
    session.data(*platform::URL::fromString(address));
  } catch (const platform::URLError&) {
  }
}

// Never destroyed, as the kit's own pools: its workers may still be reading
// when the process exits.
platform::ConcurrentQueue& workers() {
  static auto* queue = new platform::ConcurrentQueue("reads at exit", 2);
  return *queue;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view point = argc >= 2 ? argv[1] : "";
  if (point == "https" && argc == 5) {
    const std::string address = argv[2];
    auto configuration = platform::URLSessionConfiguration::ephemeral();
    configuration.trustedCertificateAuthorityFile = argv[3];
    const auto milliseconds = std::chrono::milliseconds(std::atoi(argv[4]));
    std::thread([address, configuration] {
      read(platform::URLSession(configuration), address);
    }).detach();
    workers().async([address] { read(*platform::sharedURLSession(), address); });
    std::this_thread::sleep_for(milliseconds);
  } else if (point == "first-use" && argc == 4) {
    const std::string address = argv[2];
    const auto microseconds = std::chrono::microseconds(std::atoi(argv[3]));
    // Static and trivially destroyed: the worker may still be waking main
    // when the process exits.
    static std::atomic<bool> begun = false;
    workers().async([address] {
      begun = true;
      begun.notify_one();
      read(*platform::sharedURLSession(), address);
    });
    begun.wait(false);
    std::this_thread::sleep_for(microseconds);
  } else {
    std::fprintf(stderr,
                 "usage: exit_during_read https <url> <authority file> <milliseconds>\n"
                 "       exit_during_read first-use <url> <microseconds>\n");
    return 64;
  }
  return 0;
}
