// The local service as a program, for the demo and for a person trying the
// kit: it prints the address it serves at and runs until interrupted.
//
//   sandbox-service [--port N] [--automatic] [--page-delay MS]
//                   [--configuration-delay MS] [--record FILE]
//
// --port asks for a port (another free one when it is taken); --automatic
// makes pages continue by themselves; --configuration-delay answers the
// kit's configuration that late (its loading screen shows); --record keeps the record of the flows
// (GET /demo/record) in a file as well.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/sandbox-service/demo_service.h"

namespace {

int usage() {
  std::cerr << "usage: sandbox-service [--port N] [--automatic] [--page-delay MS] "
               "[--configuration-delay MS] [--record FILE]\n";
  return 2;
}

std::optional<int> number(const char* text, int limit) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 0 || value > limit) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  sandbox::DemoOptions options;
  int port = 0;
  std::chrono::milliseconds configurationDelay{0};
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--automatic") {
      options.automatic = true;
    } else if (argument == "--port" && hasValue) {
      const auto value = number(argv[++i], 65535);
      if (!value) return usage();
      port = *value;
    } else if (argument == "--page-delay" && hasValue) {
      const auto value = number(argv[++i], 600000);
      if (!value) return usage();
      options.pageDelay = std::chrono::milliseconds(*value);
    } else if (argument == "--configuration-delay" && hasValue) {
      const auto value = number(argv[++i], 600000);
      if (!value) return usage();
      configurationDelay = std::chrono::milliseconds(*value);
    } else if (argument == "--record" && hasValue) {
      options.recordFile = argv[++i];
    } else {
      return usage();
    }
  }

  // Wait for the end in one place: block the signals before any thread starts.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);

  sandbox::DemoService service(options);
  if (configurationDelay.count() > 0) service.setConfigurationDelay(configurationDelay);
  try {
    service.start(port);
  } catch (const std::exception& error) {
    std::cerr << "sandbox-service: " << error.what() << "\n";
    return 1;
  }
  std::cout << service.baseURL() << std::endl;

  int signal = 0;
  sigwait(&ending, &signal);
  service.stop();
  return 0;
}
