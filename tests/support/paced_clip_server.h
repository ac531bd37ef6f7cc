#pragma once
// An HTTP server on loopback that serves one body at any path as a slow
// network would: at a given rate, the byte range asked for when there is
// one (206; 416 with the length past the end), the whole body otherwise,
// one request per connection unless it keeps them. A test can hold back a
// stretch of the body until it releases it, to see what a client does with
// the rest, and can have it misbehave as real servers do (`Manners`),
// among them a file republished while it is read.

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
  // A 206's Content-Range gives the total as "*", unknown.
  bool hidesTotal = false;
  // From this request on, a 206's Content-Range tells a total this much
  // smaller than the body's, below its own last byte.
  std::optional<std::size_t> totalShrinksFrom;
  std::uint64_t shrinksBy = 64 * 1024;
  // A 206's body runs this many bytes (zeros) past its Content-Range, and
  // its Content-Length counts them (not chunked).
  std::uint64_t bodiesLongerBy = 0;
  // Every answer ends, the connection closed, after half its body.
  bool cutsHalfway = false;
  // Only the first answer does.
  bool cutsFirstAnswerHalfway = false;
  // Every answer ends, the connection closed, after this many bytes of its
  // body (a link that drops every few MB).
  std::optional<std::uint64_t> cutsEvery;
  // The first answer stops for good before this byte of the body.
  std::optional<std::uint64_t> firstAnswerStallsAt;
  // Every answer after the first comes this long after its request.
  std::chrono::milliseconds laterAnswersWait{0};
  // The body goes in bursts of this many bytes, `burstPause` apart.
  std::uint64_t burst = 0;
  std::chrono::milliseconds burstPause{0};
  // A 206 carries at most this many bytes, and says so (a CDN's cap).
  std::optional<std::uint64_t> rangesCappedAt;
  // Every request, whatever it asks, is answered with the 206 of this
  // stored range [first, last] (a cache replaying it).
  std::optional<std::pair<std::uint64_t, std::uint64_t>> replaysRange;
  // A 206's body starts this many bytes before where its Content-Range
  // says (not before the body's start); its length is the one said.
  std::uint64_t bodiesStartEarlierBy = 0;
  // From this request on (the first is 0), a range is refused with a 416
  // that does not say the length.
  std::optional<std::size_t> refusesWithoutLengthFrom;
  // From this request on, the resource is the server's other body (it was
  // republished); `republishedWhole`: answered 200 with all of it, whatever
  // was asked.
  std::optional<std::size_t> republishedFrom;
  bool republishedWhole = false;
  // The validator each answer carries (each body its own); a request's
  // If-Range that is not the current one gets the whole body.
  enum class Validator { none, etag, lastModified } validator = Validator::none;
  // Answers carry it from this request on (the first is 0).
  std::size_t validatorFrom = 0;
  // The connection stays open for the next request, these bytes sent
  // after each body that went whole (a stray CRLF some servers leave).
  bool keepsAlive = false;
  std::string afterEachBody;
  // Every request is redirected to itself.
  bool redirectsToItself = false;
};

// Manners as `change` leaves the usual ones (designated initialisers would
// warn of the fields left out).
inline Manners unruly(void (*change)(Manners&)) {
  Manners manners;
  change(manners);
  return manners;
}

class PacedClipServer {
 public:
  // `bytesPerSecond` 0: as fast as the connection takes them. `republished`:
  // the body served once `manners.republishedFrom` applies.
  explicit PacedClipServer(std::string body, std::uint64_t bytesPerSecond = 0, Manners manners = {},
                           std::string republished = {})
      : body_(std::move(body)),
        republished_(std::move(republished)),
        rate_(bytesPerSecond),
        manners_(std::move(manners)) {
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
  // The If-Range field of each request so far ("" for none).
  std::vector<std::string> ifRanges() const {
    std::lock_guard lock(mutex_);
    return ifRanges_;
  }
  // Bytes of the body sent so far, over every answer.
  std::uint64_t bytesSent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  // The validator the body (or the republished one) is served with.
  std::string validator(bool republished = false) const {
    using Validator = Manners::Validator;
    if (manners_.validator == Validator::etag) return republished ? "\"clip-2\"" : "\"clip-1\"";
    if (manners_.validator == Validator::lastModified)
      return republished ? "Tue, 02 Dec 2025 10:00:00 GMT" : "Mon, 01 Dec 2025 10:00:00 GMT";
    return "";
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
    // A kept connection waits long for its next request: the server's end
    // wakes it.
    for (bool first = true;; first = false) {
      const std::string request = readRequestHead(client, manners_.keepsAlive ? 600 : 5);
      if (!first && request.empty()) break;
      if (!answer(client, request) || !manners_.keepsAlive) break;
    }
    finish(client);
  }

  static std::string field(const std::string& request, const std::string& name) {
    const auto at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "";
    const auto from = at + name.size() + 4;
    return request.substr(from, request.find("\r\n", from) - from);
  }

  // Waits `pause` unless the server goes first; false if it went.
  bool pauseFor(std::chrono::milliseconds pause) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, pause, [&] { return stopping_; });
  }

  // Answers one request; whether the connection may serve another.
  bool answer(int client, const std::string& request) {
    const std::string range = field(request, "Range");
    std::size_t index = 0;
    {
      std::lock_guard lock(mutex_);
      index = ranges_.size();
      ranges_.push_back(range);
      ifRanges_.push_back(field(request, "If-Range"));
    }
    if (index > 0 && manners_.laterAnswersWait.count() > 0 && !pauseFor(manners_.laterAnswersWait))
      return false;
    if (manners_.redirectsToItself) {
      // "GET <path> HTTP/1.1".
      const auto from = request.find(' ') + 1;
      const auto path = request.substr(from, request.find(' ', from) - from);
      const std::string moved = "HTTP/1.1 302 Found\r\nLocation: " + path +
                                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      sendAll(client, moved.data(), moved.size());
      return false;
    }
    const bool republished =
        manners_.republishedFrom && index >= *manners_.republishedFrom && !republished_.empty();
    const std::string& body = republished ? republished_ : body_;
    const std::string validator = this->validator(republished);
    const std::string ifRange = field(request, "If-Range");
    const bool honours = manners_.honoursRanges && !(republished && manners_.republishedWhole) &&
                         (ifRange.empty() || ifRange == validator);
    std::uint64_t first = 0;
    std::uint64_t last = body.size() - 1;
    unsigned long long from = 0, to = 0;
    const int parsed = honours ? std::sscanf(range.c_str(), "bytes=%llu-%llu", &from, &to) : 0;
    bool partial = parsed >= 1 && from < body.size();
    const bool refusesWithoutLength =
        manners_.refusesWithoutLengthFrom && index >= *manners_.refusesWithoutLengthFrom;
    if (parsed >= 1 && (!partial || refusesWithoutLength)) {
      std::string refused = "HTTP/1.1 416 Range Not Satisfiable\r\n";
      if (!refusesWithoutLength)
        refused += "Content-Range: bytes */" + std::to_string(body.size()) + "\r\n";
      refused += "Content-Length: 0\r\nConnection: close\r\n\r\n";
      sendAll(client, refused.data(), refused.size());
      return false;
    }
    if (partial) {
      first = from;
      if (parsed == 2 && to < last) last = to;
      if (manners_.rangesCappedAt) last = std::min(last, first + *manners_.rangesCappedAt - 1);
    }
    if (manners_.replaysRange) {
      partial = true;
      first = std::min<std::uint64_t>(manners_.replaysRange->first, body.size() - 1);
      last = std::clamp<std::uint64_t>(manners_.replaysRange->second, first, body.size() - 1);
    }
    std::string head = partial ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Type: video/mp4\r\n";
    head += manners_.keepsAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    if (manners_.honoursRanges) head += "Accept-Ranges: bytes\r\n";
    const bool validated = index >= manners_.validatorFrom;
    if (validated && manners_.validator == Manners::Validator::etag)
      head += "ETag: " + validator + "\r\n";
    if (validated && manners_.validator == Manners::Validator::lastModified)
      head += "Last-Modified: " + validator + "\r\n";
    const std::uint64_t padding = partial ? manners_.bodiesLongerBy : 0;
    if (manners_.chunked) {
      head += "Transfer-Encoding: chunked\r\n";
    } else {
      head += "Content-Length: " + std::to_string(last - first + 1 + padding) + "\r\n";
    }
    using Said = Manners::ContentRange;
    if (partial && manners_.contentRange != Said::none) {
      const auto said = manners_.contentRange == Said::right ? first : (first > 0 ? 0 : 1);
      const bool shrunk = manners_.totalShrinksFrom && index >= *manners_.totalShrinksFrom;
      const auto total = body.size() - (shrunk ? manners_.shrinksBy : 0);
      head += "Content-Range: bytes " + std::to_string(said) + "-" + std::to_string(last) + "/" +
              (manners_.hidesTotal ? "*" : std::to_string(total)) + "\r\n";
    }
    head += "\r\n";
    // Where the body sent starts: where its head says, or earlier.
    const std::uint64_t shift = partial ? std::min(first, manners_.bodiesStartEarlierBy) : 0;
    std::uint64_t end = last + 1;
    bool cut = manners_.cutsHalfway || (index == 0 && manners_.cutsFirstAnswerHalfway);
    if (cut) end = first + (end - first) / 2;
    if (manners_.cutsEvery && *manners_.cutsEvery < end - first) {
      cut = true;
      end = first + *manners_.cutsEvery;
    }
    if (index == 0 && manners_.firstAnswerStallsAt && *manners_.firstAnswerStallsAt < end)
      end = std::max(first, *manners_.firstAnswerStallsAt);
    const bool whole = end == last + 1;
    bool sent = sendAll(client, head.data(), head.size()) &&
                sendBody(client, body, first - shift, end - shift);
    if (sent && whole && padding > 0)
      sent = sendAll(client, std::string(padding, '\0').data(), padding);
    if (sent && whole && manners_.chunked) sent = sendAll(client, "0\r\n\r\n", 5);
    if (!whole && !cut) {
      // Stalled: the connection stays open, silent, until the server goes.
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_; });
      return false;
    }
    if (!sent || !whole || !manners_.keepsAlive) return false;
    return manners_.afterEachBody.empty() ||
           sendAll(client, manners_.afterEachBody.data(), manners_.afterEachBody.size());
  }

  void finish(int client) {
    ::shutdown(client, SHUT_RDWR);
    std::lock_guard lock(mutex_);
    clients_.erase(std::find(clients_.begin(), clients_.end(), client));
    ::close(client);
  }

  bool sendBody(int client, const std::string& body, std::uint64_t first, std::uint64_t end) {
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t piece =
        rate_ > 0 ? std::clamp<std::uint64_t>(rate_ / 100, 1024, 16384) : 64 * 1024;
    std::uint64_t burstLeft = manners_.burst;
    for (std::uint64_t at = first; at < end;) {
      std::uint64_t count = std::min(piece, end - at);
      if (manners_.burst > 0) {
        if (burstLeft == 0) {
          if (!pauseFor(manners_.burstPause)) return false;
          burstLeft = manners_.burst;
        }
        count = std::min(count, burstLeft);
        burstLeft -= count;
      }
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
      if (!sendAll(client, body.data() + at, count)) return false;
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
  const std::string republished_;
  const std::uint64_t rate_;
  const Manners manners_;
  LoopbackPort listener_ = LoopbackPort::listening();
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> held_;
  std::vector<std::string> ranges_;
  std::vector<std::string> ifRanges_;
  std::uint64_t sent_ = 0;
  std::vector<int> clients_;
  std::vector<std::thread> serving_;
  std::thread accepting_;
};

}  // namespace kit::testing
