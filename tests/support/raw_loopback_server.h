#pragma once
// A TCP server on loopback that answers every connection with the same
// bytes, whatever was asked: for answers no HTTP server library would give.

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/loopback_port.h"

namespace kit::testing {

// Reads a request up to the end of its head (a guard ends a silent client).
inline std::string readRequestHead(int client, long guardSeconds = 5) {
  timeval guard{guardSeconds, 0};
  ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const auto received = ::recv(client, buffer, sizeof buffer, 0);
    if (received <= 0) break;
    request.append(buffer, static_cast<std::size_t>(received));
  }
  return request;
}

class RawLoopbackServer {
 public:
  explicit RawLoopbackServer(std::string reply) : reply_(std::move(reply)) {
    thread_ = std::thread([this] { serve(); });
  }
  ~RawLoopbackServer() {
    ::shutdown(listener_.descriptor(), SHUT_RDWR);  // wakes the accept
    thread_.join();
  }
  RawLoopbackServer(const RawLoopbackServer&) = delete;
  RawLoopbackServer& operator=(const RawLoopbackServer&) = delete;

  std::string url(const std::string& path) const { return listener_.url("http", path); }
  // Connections accepted so far.
  int connections() const { return connections_; }

 private:
  void serve() {
    for (;;) {
      const int client = ::accept(listener_.descriptor(), nullptr, nullptr);
      if (client < 0) return;
      ++connections_;
      // Reads the request head (a guard ends a silent client), then answers.
      readRequestHead(client);
      (void)!::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  std::string reply_;
  LoopbackPort listener_ = LoopbackPort::listening();
  std::atomic<int> connections_ = 0;
  std::thread thread_;
};

}  // namespace kit::testing
