#pragma once
// A loopback port of the test's own, held while the object lives: one that
// listens and never accepts (connections wait in the backlog, a peer that
// never answers), or one only bound (no one else takes it, and a connection
// is refused). Sets no socket options, so nothing else may bind the port
// meanwhile. Throws when the system gives no port.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace kit::testing {

class LoopbackPort {
 public:
  static LoopbackPort listening() { return LoopbackPort(true); }
  static LoopbackPort closed() { return LoopbackPort(false); }

  ~LoopbackPort() { ::close(socket_); }
  LoopbackPort(const LoopbackPort&) = delete;
  LoopbackPort& operator=(const LoopbackPort&) = delete;

  int port() const { return port_; }
  // "<scheme>://127.0.0.1:<port><path>".
  std::string url(const std::string& scheme, const std::string& path = "") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The socket, for a server that accepts on it; it stays the port's.
  int descriptor() const { return socket_; }

 private:
  explicit LoopbackPort(bool listens) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (socket_ < 0) fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0) fail("bind");
    if (listens && ::listen(socket_, 64) != 0) fail("listen");
    if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      fail("getsockname");
    }
    port_ = ntohs(address.sin_port);
  }

  [[noreturn]] void fail(const char* call) {
    const int error = errno;
    if (socket_ >= 0) ::close(socket_);
    throw std::system_error(error, std::generic_category(),
                            std::string("no loopback port to hold: ") + call);
  }

  int socket_;
  int port_ = 0;
};

}  // namespace kit::testing
