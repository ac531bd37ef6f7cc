#pragma once
// An HTTP server on loopback that serves one body at any path as a slow
// network would: at a given rate, the byte range asked for when there is
// one (206; 416 with the length past the end), the whole body otherwise,
// one request per connection. A test can hold back a stretch of the body
// until it releases it, to see what a client does with the rest, and can
// have it misbehave as real servers do (`Manners`).

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/loopback_port.h"
#include "tests/support/raw_loopback_server.h"

namespace kit::testing {

// How the server answers, when not as it should.
struct Manners {
  // Chunked, without a length.
  bool chunked = false;
  bool honoursRanges = true;
  // What a 206 says of where its body starts (it is sent from where asked).
  enum class ContentRange { right, none, anotherStart } contentRange = ContentRange::right;
  // Every answer ends, the connection closed, after half its body.
  bool cutsHalfway = false;
  // The first answer stops for good before this byte of the body.
  std::optional<std::uint64_t> firstAnswerStallsAt;
};

class PacedClipServer {
 public:
  // `bytesPerSecond` 0: as fast as the connection takes them.
  explicit PacedClipServer(std::string body, std::uint64_t bytesPerSecond = 0, Manners manners = {})
      : body_(std::move(body)), rate_(bytesPerSecond), manners_(manners) {
    accepting_ = std::thread([this] { accept(); });
  }
  ~PacedClipServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      for (const int client : clients_) ::shutdown(client, SHUT_RDWR);
    }
    changed_.notify_all();
    ::shutdown(listener_.descriptor(), SHUT_RDWR);  // wakes the accept
    accepting_.join();
    for (auto& thread : serving_) thread.join();
  }
  PacedClipServer(const PacedClipServer&) = delete;
  PacedClipServer& operator=(const PacedClipServer&) = delete;

  std::string url(const std::string& path) const { return listener_.url("http", path); }

  // Every answer stops before the body's bytes [first, last) until
  // release().
  void hold(std::uint64_t first, std::uint64_t last) {
    std::lock_guard lock(mutex_);
    held_ = {first, last};
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      held_.reset();
    }
    changed_.notify_all();
  }
  // The Range field of each request so far ("" for none).
  std::vector<std::string> ranges() const {
    std::lock_guard lock(mutex_);
    return ranges_;
  }
  // Bytes of the body sent so far, over every answer.
  std::uint64_t bytesSent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  void accept() {
    for (;;) {
      const int client = ::accept(listener_.descriptor(), nullptr, nullptr);
      if (client < 0) return;
      std::lock_guard lock(mutex_);
      if (stopping_) {
        ::close(client);
        return;
      }
      clients_.push_back(client);
      serving_.emplace_back([this, client] { serve(client); });
    }
  }

  void serve(int client) {
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const std::string request = readRequestHead(client);
    std::string range;
    if (const auto at = request.find("\r\nRange: "); at != std::string::npos)
      range = request.substr(at + 9, request.find("\r\n", at + 2) - at - 9);
    bool firstAnswer = false;
    {
      std::lock_guard lock(mutex_);
      firstAnswer = ranges_.empty();
      ranges_.push_back(range);
    }
    std::uint64_t first = 0;
    std::uint64_t last = body_.size() - 1;
    unsigned long long from = 0, to = 0;
    const int parsed =
        manners_.honoursRanges ? std::sscanf(range.c_str(), "bytes=%llu-%llu", &from, &to) : 0;
    const bool partial = parsed >= 1 && from < body_.size();
    if (parsed >= 1 && !partial) {
      const std::string refused = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" +
                                  std::to_string(body_.size()) +
                                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      sendAll(client, refused.data(), refused.size());
      finish(client);
      return;
    }
    if (partial) {
      first = from;
      if (parsed == 2 && to < last) last = to;
    }
    std::string head = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Type: video/mp4\r\nConnection: close\r\n";
    if (manners_.honoursRanges) head += "Accept-Ranges: bytes\r\n";
    if (manners_.chunked) {
      head += "Transfer-Encoding: chunked\r\n";
    } else {
      head += "Content-Length: " + std::to_string(last - first + 1) + "\r\n";
    }
    using Said = Manners::ContentRange;
    if (partial && manners_.contentRange != Said::none) {
      const auto said = manners_.contentRange == Said::right ? first : (first > 0 ? 0 : 1);
      head += "Content-Range: bytes " + std::to_string(said) + "-" + std::to_string(last) + "/" +
              std::to_string(body_.size()) + "\r\n";
    }
    head += "\r\n";
    std::uint64_t end = last + 1;
    if (manners_.cutsHalfway) end = first + (end - first) / 2;
    if (firstAnswer && manners_.firstAnswerStallsAt && *manners_.firstAnswerStallsAt < end)
      end = std::max(first, *manners_.firstAnswerStallsAt);
    const bool whole = end == last + 1;
    if (sendAll(client, head.data(), head.size()) && sendBody(client, first, end) && whole &&
        manners_.chunked)
      sendAll(client, "0\r\n\r\n", 5);
    if (!whole && !manners_.cutsHalfway) {
      // Stalled: the connection stays open, silent, until the server goes.
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_; });
    }
    finish(client);
  }

  void finish(int client) {
    ::shutdown(client, SHUT_RDWR);
    std::lock_guard lock(mutex_);
    clients_.erase(std::find(clients_.begin(), clients_.end(), client));
    ::close(client);
  }

  bool sendBody(int client, std::uint64_t first, std::uint64_t end) {
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t piece =
        rate_ > 0 ? std::clamp<std::uint64_t>(rate_ / 100, 1024, 16384) : 64 * 1024;
    for (std::uint64_t at = first; at < end;) {
      std::uint64_t count = std::min(piece, end - at);
      {
        std::unique_lock lock(mutex_);
        changed_.wait(
            lock, [&] { return stopping_ || !held_ || at < held_->first || at >= held_->second; });
        if (held_ && at < held_->first) count = std::min(count, held_->first - at);
        if (rate_ > 0) {
          const auto due = start + std::chrono::microseconds((at - first) * 1'000'000 / rate_);
          changed_.wait_until(lock, due, [&] { return stopping_; });
        }
        if (stopping_) return false;
      }
      if (manners_.chunked) {
        char size[32];
        const int length =
            std::snprintf(size, sizeof size, "%llx\r\n", static_cast<unsigned long long>(count));
        if (!sendAll(client, size, static_cast<std::size_t>(length))) return false;
      }
      if (!sendAll(client, body_.data() + at, count)) return false;
      if (manners_.chunked && !sendAll(client, "\r\n", 2)) return false;
      at += count;
      std::lock_guard lock(mutex_);
      sent_ += count;
    }
    return true;
  }

  static bool sendAll(int client, const char* data, std::size_t size) {
    while (size > 0) {
      const auto written = ::send(client, data, size, MSG_NOSIGNAL);
      if (written <= 0) return false;
      data += written;
      size -= static_cast<std::size_t>(written);
    }
    return true;
  }

  const std::string body_;
  const std::uint64_t rate_;
  const Manners manners_;
  LoopbackPort listener_ = LoopbackPort::listening();
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> held_;
  std::vector<std::string> ranges_;
  std::uint64_t sent_ = 0;
  std::vector<int> clients_;
  std::vector<std::thread> serving_;
  std::thread accepting_;
};

}  // namespace kit::testing
