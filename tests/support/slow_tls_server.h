#pragma once
// An HTTPS server on loopback whose TLS set-up is slow: every handshake
// waits at the client's first message until the hold has passed (without
// one, until the server goes), then goes on. Every GET is answered 200 with
// the body. A source behind a slow TLS set-up, or one that never ends it.
// Throws when it cannot listen.

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace kit::testing {

class SlowTLSServer {
 public:
  SlowTLSServer(std::optional<std::chrono::milliseconds> hold, std::string body,
                std::string contentType = "application/octet-stream")
      : hold_(hold),
        body_(std::move(body)),
        contentType_(std::move(contentType)),
        certificate_(sandbox::SandboxCertificate::make(folder_.path().string())),
        server_([this](SSL_CTX& context) {
          SSL_CTX_set_client_hello_cb(&context, &SlowTLSServer::holdHandshake, this);
          return SSL_CTX_use_certificate_chain_file(&context,
                                                    certificate_.certificateFile.c_str()) == 1 &&
                 SSL_CTX_use_PrivateKey_file(&context, certificate_.privateKeyFile.c_str(),
                                             SSL_FILETYPE_PEM) == 1;
        }) {
    server_.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(body_, contentType_);
    });
    if (!server_.is_valid()) {
      throw std::runtime_error("SlowTLSServer: the TLS context could not be set up");
    }
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("SlowTLSServer: no loopback port to listen on");
    thread_ = std::thread([this] {
      server_.listen_after_bind();
      listenEnded_ = true;
    });
    while (!server_.is_running()) {
      if (listenEnded_) {
        thread_.join();
        throw std::runtime_error("SlowTLSServer: the server stopped before it listened");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~SlowTLSServer() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
  }
  SlowTLSServer(const SlowTLSServer&) = delete;
  SlowTLSServer& operator=(const SlowTLSServer&) = delete;

  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The certificate to trust as the authority, a PEM file.
  const std::string& certificateFile() const { return certificate_.certificateFile; }

 private:
  static int holdHandshake(SSL*, int*, void* argument) {
    auto& self = *static_cast<SlowTLSServer*>(argument);
    std::unique_lock lock(self.mutex_);
    const auto stopping = [&] { return self.stopping_; };
    if (self.hold_) {
      self.wake_.wait_for(lock, *self.hold_, stopping);
    } else {
      self.wake_.wait(lock, stopping);
    }
    return SSL_CLIENT_HELLO_SUCCESS;
  }

  std::optional<std::chrono::milliseconds> hold_;
  std::string body_;
  std::string contentType_;
  TemporaryDirectory folder_;
  sandbox::SandboxCertificate certificate_;
  httplib::SSLServer server_;
  std::thread thread_;
  std::atomic<bool> listenEnded_ = false;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace kit::testing
