#pragma once
// The HTTP session: one per process, ephemeral (no cookies, no cache), TLS
// always verified, only http and https. A request blocks its caller; a stop
// token cancels it in flight. Redirects are followed only within the
// request's origin (same scheme, host and port). Connections stay open
// between requests and are reused; concurrent requests each get their own.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "platform/coding/data.h"
#include "platform/http/url_error.h"
#include "platform/http/url_request.h"

namespace platform {

struct URLSessionConfiguration {
  // A request fails when no byte moves for this long, however long it runs
  // in all.
  std::chrono::milliseconds timeoutIntervalForRequest{std::chrono::seconds(60)};
  // When set, connecting (the name lookup, the TCP and the TLS set-up, in
  // which no byte of the request moves) may take this long, and the idle
  // limit above counts from the connection on; unset, connecting falls
  // under the idle limit.
  std::optional<std::chrono::milliseconds> timeoutIntervalForConnect;
  // A request fails when it runs longer than this in all, data moving or not.
  std::chrono::milliseconds timeoutIntervalForResource{std::chrono::minutes(10)};
  // A response body (after decompression) longer than this fails the
  // request as soon as it grows past it.
  std::size_t maximumResponseBodySize = 64 * 1024 * 1024;
  // Public-key pins, each the Base64 SHA-256 of a server's public key
  // (SubjectPublicKeyInfo). When set, connections to `pinnedHosts` (all
  // hosts when empty) must present a key that matches one of them. One
  // malformed pin (not the Base64 of 32 bytes) fails every such connection.
  std::vector<std::string> pinnedPublicKeyHashes;
  std::vector<std::string> pinnedHosts;
  // Certificate authorities to trust in place of the system's, as a PEM
  // file (a local service with its own authority). Verification stays on.
  std::optional<std::string> trustedCertificateAuthorityFile;

  static URLSessionConfiguration ephemeral() { return {}; }
};

class URLSession {
 public:
  explicit URLSession(URLSessionConfiguration configuration = URLSessionConfiguration::ephemeral());
  ~URLSession();
  URLSession(const URLSession&) = delete;
  URLSession& operator=(const URLSession&) = delete;

  const URLSessionConfiguration& configuration() const;

  // Runs the request; throws URLError on transport failures. Any HTTP status
  // is a response, not an error. A request whose method or headers could
  // change the message on the wire (a line break, NUL, a name that is no
  // token) fails with invalidRequest before anything is sent.
  std::pair<Data, HTTPURLResponse> data(const URLRequest& request,
                                        std::stop_token stopToken = {}) const;
  std::pair<Data, HTTPURLResponse> data(const URL& url, std::stop_token stopToken = {}) const;

  // Where a streamed body goes as it arrives, rather than into memory.
  struct BodyReceiver {
    // The final response's head, before the first byte of its body.
    std::function<bool(const HTTPURLResponse&)> response;
    // Each piece of the body, in order.
    std::function<bool(std::span<const std::uint8_t>)> bytes;
  };
  // As data(), but the body is handed to `receiver` piece by piece (the
  // size limit still holds). A receiver that returns false ends the
  // transfer, which then fails with cancelled.
  HTTPURLResponse stream(const URLRequest& request, const BodyReceiver& receiver,
                         std::stop_token stopToken = {}) const;

 private:
  // Runs the request; the body goes to `receiver`, or into the Data returned.
  std::pair<Data, HTTPURLResponse> perform(const URLRequest& request, const BodyReceiver* receiver,
                                           std::stop_token stopToken) const;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
