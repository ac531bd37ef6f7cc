#include "tools/sandbox-service/sandbox_connections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/dispatch/thread_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace sandbox {

namespace {

using Clock = std::chrono::steady_clock;

// Requests served on one connection before it is closed. With the
// library's five, a client that makes a few requests at a time opens a new
// connection nearly every time, and figures taken against this service
// would count those openings.
constexpr std::size_t kRequestsPerConnection = 100;

// Every connection on a thread of its own, so that a slow client holds back
// no one; each ends at its deadline or when the service closes it. One
// thread more than the connections waits for the next: a thread already
// running takes a connection at once, where a new one would first wait for
// the scheduler (milliseconds on a busy machine), so the first client, and
// every new connection, costs what later requests cost. Threads that have
// served their connection wait for the next one, a few at most. The
// library calls `enqueue` from its listening thread only.
class ConnectionThreads final : public httplib::TaskQueue {
 public:
  ConnectionThreads() {
    std::lock_guard lock(state_->mutex);
    try {
      startThread();
    } catch (const std::system_error&) {
      // The first connection starts one.
    }
  }

  void enqueue(std::function<void()> task) override {
    {
      std::lock_guard lock(state_->mutex);
      joinFinished();
      state_->tasks.push_back(std::move(task));
      try {
        // The spare thread for the next connection starts here, while
        // this one is served by a waiting thread.
        if (state_->tasks.size() >= state_->waiting) startThread();
        state_->changed.notify_one();
        return;
      } catch (const std::system_error&) {
        if (!threads_.empty()) {
          // Served once a thread is free.
          state_->changed.notify_one();
          return;
        }
        task = std::move(state_->tasks.back());
        state_->tasks.pop_back();
      }
    }
    // Out of threads: serve the connection here, which holds back the next
    // ones until it ends.
    task();
  }

  void shutdown() override {
    {
      std::lock_guard lock(state_->mutex);
      state_->stopping = true;
    }
    state_->changed.notify_all();
    for (auto& [thread, finished] : threads_) thread.join();
    threads_.clear();
  }

 private:
  // Threads that have served a connection and stay for later ones.
  static constexpr std::size_t kWaitingThreads = 4;

  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> tasks;
    // Threads that will look for a task before serving one: those waiting
    // and those still starting.
    std::size_t waiting = 0;
    bool stopping = false;

    void serve(std::atomic<bool>& finished) {
      // A client that goes away must fail a write, not end the process; TLS
      // writes cannot ask for that.
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
      std::unique_lock lock(mutex);
      for (;;) {
        changed.wait(lock, [this] { return !tasks.empty() || stopping; });
        --waiting;
        if (tasks.empty()) break;
        auto task = std::move(tasks.front());
        tasks.pop_front();
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        if (waiting >= kWaitingThreads) break;
        ++waiting;
      }
      finished = true;
    }
  };

  // Called under the state's lock.
  void startThread() {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    threads_.emplace_back(std::thread([state = state_, finished] {
                            platform::nameThisThread("sandbox serve");
                            state->serve(*finished);
                          }),
                          finished);
    ++state_->waiting;
  }

  void joinFinished() {
    std::erase_if(threads_, [](auto& entry) {
      if (!*entry.second) return false;
      entry.first.join();
      return true;
    });
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::list<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads_;
};

// One client connection over TCP or TLS on a non-blocking socket. Reads give
// up at the current request's deadline, writes after the library's write
// timeout; shutting the socket down ends both at once.
class Connection final : public httplib::Stream {
 public:
  explicit Connection(int socket) : socket_(socket) {
    fcntl(socket_, F_SETFL, fcntl(socket_, F_GETFL) | O_NONBLOCK);
  }
  ~Connection() override {
    if (tls_) SSL_free(tls_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void setDeadline(Clock::time_point deadline) { deadline_ = deadline; }
  // Whether a read gave up at the deadline: the request is lost and with it
  // the connection, which no longer knows where the next request starts.
  bool missedDeadline() const { return missedDeadline_; }

  bool acceptTLS(SSL_CTX* context) {
    tls_ = SSL_new(context);
    if (!tls_ || SSL_set_fd(tls_, socket_) != 1) return false;
    return transfer([&] { return SSL_accept(tls_); }, POLLIN, deadline_) > 0;
  }

  // Says goodbye on TLS when the connection ended in order; does not wait.
  void finish(bool inOrder) {
    if (tls_ && inOrder) SSL_shutdown(tls_);
  }

  bool is_readable() const override {
    return buffered_ < received_ || (tls_ && SSL_pending(tls_) > 0) || wait(POLLIN, deadline_);
  }

  bool is_writable() const override { return wait(POLLOUT, writeDeadline()); }

  ssize_t read(char* data, size_t size) override {
    if (buffered_ == received_) {
      // Header lines are read a byte at a time: read ahead for them.
      const ssize_t count = receive(buffer_.data(), buffer_.size());
      if (count <= 0) return count;
      buffered_ = 0;
      received_ = static_cast<std::size_t>(count);
    }
    const std::size_t count = std::min(size, received_ - buffered_);
    std::memcpy(data, buffer_.data() + buffered_, count);
    buffered_ += count;
    return static_cast<ssize_t>(count);
  }

  ssize_t write(const char* data, size_t size) override {
    const int length = static_cast<int>(std::min<size_t>(size, INT_MAX));
    return transfer(
        [&]() -> ssize_t {
          return tls_ ? SSL_write(tls_, data, length) : ::send(socket_, data, size, MSG_NOSIGNAL);
        },
        POLLOUT, writeDeadline());
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    address(getpeername, ip, port);
  }

  void get_local_ip_and_port(std::string& ip, int& port) const override {
    address(getsockname, ip, port);
  }

  socket_t socket() const override { return socket_; }

 private:
  ssize_t receive(char* data, std::size_t size) {
    const int length = static_cast<int>(std::min<size_t>(size, INT_MAX));
    const ssize_t count = transfer(
        [&]() -> ssize_t {
          return tls_ ? SSL_read(tls_, data, length) : ::recv(socket_, data, size, 0);
        },
        POLLIN, deadline_);
    if (count < 0 && Clock::now() >= deadline_) missedDeadline_ = true;
    return count;
  }

  // Repeats a non-blocking step until it moves data, meets the end of the
  // stream (0) or fails (-1), waiting for the socket in between until `until`.
  template <class Step>
  ssize_t transfer(Step step, short plainEvent, Clock::time_point until) const {
    for (;;) {
      if (tls_) ERR_clear_error();
      const ssize_t result = step();
      short event = 0;
      if (tls_) {
        if (result > 0) return result;
        const int error = SSL_get_error(tls_, static_cast<int>(result));
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        if (error == SSL_ERROR_WANT_READ) event = POLLIN;
        if (error == SSL_ERROR_WANT_WRITE) event = POLLOUT;
      } else {
        if (result >= 0) return result;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) event = plainEvent;
      }
      if (event == 0 || !wait(event, until)) return -1;
    }
  }

  // Whether the socket became ready (or failed, which the next step reports)
  // before `until`.
  bool wait(short event, Clock::time_point until) const {
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
      if (left.count() <= 0) return false;
      pollfd ready{socket_, event, 0};
      const int count = ::poll(&ready, 1, static_cast<int>(std::min<long>(left.count(), INT_MAX)));
      if (count > 0) return true;
      if (count < 0 && errno != EINTR) return false;
    }
  }

  static Clock::time_point writeDeadline() {
    return Clock::now() + std::chrono::seconds(CPPHTTPLIB_WRITE_TIMEOUT_SECOND);
  }

  void address(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
    sockaddr_storage storage{};
    socklen_t length = sizeof(storage);
    if (name(socket_, reinterpret_cast<sockaddr*>(&storage), &length) != 0) return;
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (storage.ss_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(&storage);
      inet_ntop(AF_INET, &in->sin_addr, text.data(), text.size());
      port = ntohs(in->sin_port);
    } else if (storage.ss_family == AF_INET6) {
      const auto* in = reinterpret_cast<const sockaddr_in6*>(&storage);
      inet_ntop(AF_INET6, &in->sin6_addr, text.data(), text.size());
      port = ntohs(in->sin6_port);
    }
    ip = text.data();
  }

  int socket_;
  SSL* tls_ = nullptr;
  Clock::time_point deadline_ = Clock::now();
  bool missedDeadline_ = false;
  std::array<char, 4096> buffer_{};
  std::size_t buffered_ = 0;
  std::size_t received_ = 0;
};

// The library's servers with their connection loop replaced. The override
// of the private hook is how the library lets a server take over an
// accepted socket.
class PlainServer final : public httplib::Server {
 public:
  explicit PlainServer(SandboxConnections& connections) : connections_(connections) {
    new_task_queue = [] { return new ConnectionThreads; };
  }

 private:
  bool process_and_close_socket(socket_t socket) override {
    connections_.serve(socket, nullptr, [this](httplib::Stream& stream, bool last, bool& closed) {
      return process_request(stream, last, closed, nullptr);
    });
    return true;
  }

  SandboxConnections& connections_;
};

class TLSServer final : public httplib::SSLServer {
 public:
  TLSServer(SandboxConnections& connections, const SandboxCertificate& certificate)
      : httplib::SSLServer(certificate.certificateFile.c_str(), certificate.privateKeyFile.c_str()),
        connections_(connections) {
    new_task_queue = [] { return new ConnectionThreads; };
  }

 private:
  bool process_and_close_socket(socket_t socket) override {
    connections_.serve(socket, ssl_context(),
                       [this](httplib::Stream& stream, bool last, bool& closed) {
                         return process_request(stream, last, closed, nullptr);
                       });
    return true;
  }

  SandboxConnections& connections_;
};

}  // namespace

std::chrono::milliseconds SandboxConnections::readTimeout() const {
  std::lock_guard lock(mutex_);
  return readTimeout_;
}

void SandboxConnections::setReadTimeout(std::chrono::milliseconds timeout) {
  std::lock_guard lock(mutex_);
  readTimeout_ = timeout;
}

void SandboxConnections::open() {
  std::lock_guard lock(mutex_);
  closed_ = false;
}

void SandboxConnections::closeAll() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (const int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
}

std::unique_ptr<httplib::Server> SandboxConnections::makeServer() {
  return std::make_unique<PlainServer>(*this);
}

std::unique_ptr<httplib::Server> SandboxConnections::makeServer(
    const SandboxCertificate& certificate) {
  auto server = std::make_unique<TLSServer>(*this, certificate);
  if (!server->is_valid()) throw std::runtime_error("The sandbox service could not load its key");
  return server;
}

int SandboxConnections::bind(httplib::Server& server, int port) {
  int listening = -1;
  // Not the library's SO_REUSEPORT: a port another server listens on must
  // count as taken, not be shared with it.
  server.set_socket_options([&](socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    listening = socket;
  });
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  server.set_socket_options(httplib::default_socket_options);
  // The library's backlog of five makes a burst of clients wait a second for
  // a retried handshake; a listening socket takes a longer one at any time.
  if (port > 0) ::listen(listening, SOMAXCONN);
  return port;
}

void SandboxConnections::serve(int socket, SSL_CTX* tls, const ProcessRequest& process) {
  if (add(socket)) {
    // The library writes an answer's head and body apart; without this the
    // body waits for the client's delayed acknowledgement (tens of ms).
    const int noDelay = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
    Connection connection(socket);
    connection.setDeadline(Clock::now() + readTimeout());
    bool inOrder = !tls || connection.acceptTLS(tls);
    for (std::size_t left = kRequestsPerConnection; inOrder && left > 0; --left) {
      connection.setDeadline(Clock::now() + readTimeout());
      bool closedByClient = false;
      inOrder = process(connection, left == 1, closedByClient) && !connection.missedDeadline();
      if (closedByClient) break;
    }
    connection.finish(inOrder);
    remove(socket);
  }
  ::shutdown(socket, SHUT_RDWR);
  ::close(socket);
}

bool SandboxConnections::add(int socket) {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  sockets_.insert(socket);
  return true;
}

void SandboxConnections::remove(int socket) {
  std::lock_guard lock(mutex_);
  sockets_.erase(socket);
}

}  // namespace sandbox
