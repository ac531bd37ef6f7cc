#pragma once
// How the sandbox service serves its clients: every connection on a thread of
// its own, so slow clients cannot keep others waiting; a deadline for each
// request to arrive whole, so a client that sends nothing or drips is
// dropped; and every connection closed on stop rather than waited for.
//
// The library's own connection loop bounds each read, not a request, and
// serves a fixed number of connections at once; the servers here replace
// that loop and keep the library's request parsing and routing.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace sandbox {

struct SandboxCertificate;

// The open connections of one server.
class SandboxConnections {
 public:
  // A request must arrive whole within this time of the server starting to
  // wait for it (after accepting, or after the previous answer).
  std::chrono::milliseconds readTimeout() const;
  void setReadTimeout(std::chrono::milliseconds timeout);

  // Accepts connections again after closeAll.
  void open();
  // Shuts every open connection down and refuses new ones until open.
  void closeAll();

  // An HTTP server, or a TLS one with the certificate, that serves its
  // connections here.
  std::unique_ptr<httplib::Server> makeServer();
  std::unique_ptr<httplib::Server> makeServer(const SandboxCertificate& certificate);

  // Binds the server to 127.0.0.1 at `port`, or at a free port when 0;
  // returns the port, or -1.
  static int bind(httplib::Server& server, int port);

  // Runs the requests of one accepted socket until the client leaves, a
  // request misses its deadline or closeAll; closes the socket. `tls` is the
  // context of a TLS server, or null.
  using ProcessRequest =
      std::function<bool(httplib::Stream& stream, bool lastRequest, bool& closedByClient)>;
  void serve(int socket, SSL_CTX* tls, const ProcessRequest& process);

 private:
  bool add(int socket);
  void remove(int socket);

  mutable std::mutex mutex_;
  std::chrono::milliseconds readTimeout_{std::chrono::seconds(5)};
  bool closed_ = false;
  std::set<int> sockets_;
};

}  // namespace sandbox
