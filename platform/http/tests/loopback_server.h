#pragma once
// A real HTTP(S) server on loopback for the session's tests.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace platform::testing {

class LoopbackServer {
 public:
  explicit LoopbackServer(
      std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {
    // Else on a kept-alive connection the answer's head and body wait out the
    // client's delayed acknowledgement, 40 ms a request.
    server_->set_tcp_nodelay(true);
  }
  ~LoopbackServer() { stop(); }

  httplib::Server& routes() { return *server_; }

  // Starts serving on a free port; returns it.
  int start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
  }
  void stop() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }
  std::string url(const std::string& path, const std::string& scheme = "http",
                  const std::string& host = "127.0.0.1") const {
    return scheme + "://" + host + ":" + std::to_string(port_) + path;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace platform::testing
