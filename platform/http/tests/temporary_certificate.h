#pragma once
// A self-signed certificate for 127.0.0.1 and localhost in a temporary
// folder, and a TLS server that presents it.

#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/sandbox-service/sandbox_service.h"

namespace platform::testing {

class TemporaryCertificate {
 public:
  TemporaryCertificate()
      : directory_(
            std::filesystem::temp_directory_path() /
            ("certificate-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_))) {
    std::filesystem::create_directories(directory_);
    certificate_ = sandbox::SandboxCertificate::make(directory_.string());
  }
  ~TemporaryCertificate() { std::filesystem::remove_all(directory_); }
  TemporaryCertificate(const TemporaryCertificate&) = delete;
  TemporaryCertificate& operator=(const TemporaryCertificate&) = delete;

  const sandbox::SandboxCertificate& operator*() const { return certificate_; }
  const sandbox::SandboxCertificate* operator->() const { return &certificate_; }

 private:
  static inline std::atomic<int> counter_ = 0;
  std::filesystem::path directory_;
  sandbox::SandboxCertificate certificate_;
};

inline std::unique_ptr<httplib::Server> tlsServer(const sandbox::SandboxCertificate& certificate) {
  return std::make_unique<httplib::SSLServer>(certificate.certificateFile.c_str(),
                                              certificate.privateKeyFile.c_str());
}

}  // namespace platform::testing
