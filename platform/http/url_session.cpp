#include "platform/http/url_session.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Set up once and never torn down: a transfer may still run on another
// thread while the process exits. Left to itself, the TLS library frees its
// state from an atexit handler of its own, under such a transfer (its
// connection's set-up, the authorities' load in the handshake) or under this
// set-up still in progress; told so before its first use, it registers none.
void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    curl_global_init(CURL_GLOBAL_DEFAULT);
  });
}

URLError::Code codeFor(CURLcode result) {
  using Code = URLError::Code;
  switch (result) {
    case CURLE_OPERATION_TIMEDOUT:
      return Code::timedOut;
    case CURLE_URL_MALFORMAT:
      return Code::unsupportedURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return Code::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return Code::cannotConnectToHost;
    case CURLE_TOO_MANY_REDIRECTS:
      return Code::tooManyRedirects;
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      return Code::publicKeyPinMismatch;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return Code::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
      return Code::secureConnectionFailed;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return Code::networkConnectionLost;
    // Every URL reaching curl is http or https, so an unsupported protocol
    // is an answer in none (no status line, an unknown version).
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
      return Code::badServerResponse;
    default:
      return Code::unknown;
  }
}

bool isPin(std::string_view pin) {
  const auto bytes = Data::fromBase64(pin);
  return bytes && bytes->size() == 32;
}

// A method or header name: an HTTP token, so it cannot end the line or the
// name early.
bool isToken(std::string_view text) {
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kSymbols.find(c) != std::string_view::npos;
  });
}

// A line break would start a header (or the body) of the caller's choosing;
// NUL would cut the value short.
bool isFieldValue(std::string_view value) {
  // One scan per character (memchr) beats one pass testing all three on a
  // token-sized value.
  return value.find('\r') == std::string_view::npos && value.find('\n') == std::string_view::npos &&
         value.find('\0') == std::string_view::npos;
}

void checkSendable(const URLRequest& request) {
  const std::string& address = request.url.absoluteString();
  if (!isToken(request.httpMethod)) {
    throw URLError(URLError::Code::invalidRequest, address, "The method is not a token");
  }
  for (const auto& [name, value] : request.allHTTPHeaderFields) {
    if (!isToken(name)) {
      throw URLError(URLError::Code::invalidRequest, address, "A header name is not a token");
    }
    if (!isFieldValue(value)) {
      throw URLError(URLError::Code::invalidRequest, address,
                     "The value of header " + name + " holds a line break or NUL");
    }
  }
}

bool isLocationField(std::string_view name) {
  return name.size() == 8 && std::equal(name.begin(), name.end(), "location", [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The response as it stands: its status, fields and final URL.
HTTPURLResponse responseOf(CURL* handle, const URL& requested, int status,
                           HTTPHeaderFields fields) {
  char* effective = nullptr;
  curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effective);
  // Parsed only when a redirect moved it.
  auto finalURL = effective != nullptr && requested.absoluteString() != effective
                      ? URL::fromString(effective)
                      : std::nullopt;
  return HTTPURLResponse{finalURL.value_or(requested), status, std::move(fields)};
}

struct Transfer {
  const URLRequest& request;
  const URLSessionConfiguration& configuration;
  CURL* handle;
  Data body;
  HTTPHeaderFields headers;
  int statusCode = 0;
  // Why a callback stopped the transfer.
  std::optional<URLError> failure;
  // Set for a streamed body, which is handed on rather than kept.
  const URLSession::BodyReceiver* receiver = nullptr;
  std::size_t received = 0;

  size_t fail(URLError::Code code, std::string detail) {
    failure.emplace(code, request.url.absoluteString(), std::move(detail));
    return 0;  // any count but the one given aborts the transfer
  }

  // Checks a redirect before curl follows it: it must stay on the origin.
  size_t onLocation(std::string_view location, size_t length) {
    char* current = nullptr;
    curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &current);
    const auto base = current != nullptr ? URL::fromString(current) : std::nullopt;
    const auto target = base ? base->resolving(location) : std::nullopt;
    if (!target) return fail(URLError::Code::redirectRefused, "Unreadable redirect location");
    if (target->scheme() != "http" && target->scheme() != "https") {
      return fail(URLError::Code::unsupportedURL, "Only http and https are allowed");
    }
    if (!target->hasSameOrigin(request.url)) {
      // The target may carry user information or a token in its query.
      return fail(URLError::Code::redirectRefused, "Redirect to another origin refused: " +
                                                       addressForRecords(target->absoluteString()));
    }
    return length;
  }
};

// curl follows a Location on any 3xx answer, not only on the usual five.
bool isFollowedRedirect(int status) {
  return status >= 300 && status <= 399;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  if (length > transfer->configuration.maximumResponseBodySize - transfer->received) {
    return transfer->fail(URLError::Code::dataLengthExceedsMaximum,
                          "The response body is larger than " +
                              std::to_string(transfer->configuration.maximumResponseBodySize) +
                              " bytes");
  }
  const bool first = transfer->received == 0;
  transfer->received += length;
  if (const auto* receiver = transfer->receiver) {
    const bool going =
        (!first || receiver->response(responseOf(transfer->handle, transfer->request.url,
                                                 transfer->statusCode, transfer->headers))) &&
        receiver->bytes({reinterpret_cast<const std::uint8_t*>(data), length});
    return going ? length : transfer->fail(URLError::Code::cancelled, "The receiver stopped");
  }
  auto& body = transfer->body.bytes;
  body.insert(body.end(), data, data + length);
  return length;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  std::string_view line(data, length);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new response head (after a redirect or an interim response).
    transfer->headers.clear();
    const auto space = line.find(' ');
    transfer->statusCode = space == std::string_view::npos
                               ? 0
                               : std::atoi(std::string(line.substr(space + 1)).c_str());
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    if (isFollowedRedirect(transfer->statusCode) && isLocationField(name)) {
      if (transfer->onLocation(value, length) != length) return 0;
    }
    transfer->headers.emplace_back(std::string(name), std::string(value));
  }
  return length;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct MultiDeleter {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct ShareDeleter {
  void operator()(CURLSH* handle) const { curl_share_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// A transfer handle and the multi handle that drives it. The multi handle
// keeps the connections its transfers opened, so the next request through
// this pair reuses them. The session's own options are set once per pair;
// each request sets only what is its own.
struct Handles {
  std::unique_ptr<CURL, EasyDeleter> easy{curl_easy_init()};
  std::unique_ptr<CURLM, MultiDeleter> multi{curl_multi_init()};
  bool configured = false;
  // The header fields of the last request on the pair and curl's lines for
  // them: calls one after another mostly send the same fields.
  HTTPHeaderFields sentFields;
  bool sentBlankContentType = false;
  std::unique_ptr<curl_slist, ListDeleter> headerLines;

  curl_slist* headerLinesFor(const URLRequest& request);
};

// Send exactly the caller's headers: no "Expect: 100-continue", no form
// content type of curl's own.
curl_slist* Handles::headerLinesFor(const URLRequest& request) {
  const bool blankContentType = request.httpBody && !request.value("Content-Type");
  if (headerLines && sentFields == request.allHTTPHeaderFields &&
      sentBlankContentType == blankContentType) {
    return headerLines.get();
  }
  curl_slist* lines = nullptr;
  std::string line;  // one buffer for every field: curl copies each line
  for (const auto& [name, value] : request.allHTTPHeaderFields) {
    line.assign(name);
    if (value.empty()) {
      line += ';';
    } else {
      line += ": ";
      line += value;
    }
    lines = curl_slist_append(lines, line.c_str());
  }
  lines = curl_slist_append(lines, "Expect:");
  if (blankContentType) lines = curl_slist_append(lines, "Content-Type:");
  headerLines.reset(lines);
  sentFields = request.allHTTPHeaderFields;
  sentBlankContentType = blankContentType;
  return lines;
}

// Puts back what a request set on the handle, so that nothing of it reaches
// the next request, and no pointer into the request's memory stays.
void clearRequestOptions(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, nullptr);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, nullptr);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(handle, CURLOPT_PINNEDPUBLICKEY, nullptr);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, nullptr);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(-1));
  curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, nullptr);
  // Back to a plain GET: no body, not HEAD.
  curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 0L);
  curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 0L);
}

// Host names and TLS sessions, shared by every handle of a session so that a
// second connection to a host resumes the first one's TLS session. Open
// connections stay with their pair: libcurl does not support sharing them
// between threads.
class Share {
 public:
  Share() : share_(curl_share_init()) {
    curl_share_setopt(share_.get(), CURLSHOPT_LOCKFUNC, lock);
    curl_share_setopt(share_.get(), CURLSHOPT_UNLOCKFUNC, unlock);
    curl_share_setopt(share_.get(), CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  Share(const Share&) = delete;
  Share& operator=(const Share&) = delete;

  CURLSH* get() const { return share_.get(); }

 private:
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Share*>(user)->locks_.at(data).lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Share*>(user)->locks_.at(data).unlock();
  }

  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
  std::unique_ptr<CURLSH, ShareDeleter> share_;
};

// Idle handle pairs, the most recently used first out, so that requests one
// after another run on the same connection.
class HandlePool {
 public:
  std::unique_ptr<Handles> take() {
    {
      std::lock_guard lock(mutex_);
      if (!idle_.empty()) {
        auto handles = std::move(idle_.back());
        idle_.pop_back();
        return handles;
      }
    }
    auto handles = std::make_unique<Handles>();
    if (!handles->easy || !handles->multi) return nullptr;
    return handles;
  }

  void give(std::unique_ptr<Handles> handles) {
    // Connections, caches and the session's options stay.
    clearRequestOptions(handles->easy.get());
    std::lock_guard lock(mutex_);
    if (idle_.size() < kMaximumIdle) idle_.push_back(std::move(handles));
  }

 private:
  static constexpr std::size_t kMaximumIdle = 8;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Handles>> idle_;
};

// Puts a borrowed pair back whatever way the request ends.
class Lease {
 public:
  explicit Lease(HandlePool& pool) : pool_(pool), handles_(pool.take()) {}
  ~Lease() {
    if (handles_) pool_.give(std::move(handles_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  explicit operator bool() const { return handles_ != nullptr; }
  CURL* easy() const { return handles_->easy.get(); }
  CURLM* multi() const { return handles_->multi.get(); }
  curl_slist* headerLinesFor(const URLRequest& request) const {
    return handles_->headerLinesFor(request);
  }
  // True the first time only: the pair still needs the session's options.
  bool isNew() const { return !std::exchange(handles_->configured, true); }

 private:
  HandlePool& pool_;
  std::unique_ptr<Handles> handles_;
};

// The easy handle stays in the multi handle only while its request runs.
class Attachment {
 public:
  Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
    attached_ = curl_multi_add_handle(multi, easy) == CURLM_OK;
  }
  ~Attachment() {
    if (attached_) curl_multi_remove_handle(multi_, easy_);
  }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  explicit operator bool() const { return attached_; }

 private:
  CURLM* multi_;
  CURL* easy_;
  bool attached_;
};

// Bytes moved so far in either direction, headers included.
curl_off_t bytesMoved(CURL* handle) {
  curl_off_t received = 0, sent = 0;
  long headerBytes = 0;
  curl_easy_getinfo(handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
  curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &sent);
  curl_easy_getinfo(handle, CURLINFO_HEADER_SIZE, &headerBytes);
  return received + sent + headerBytes;
}

int waitMilliseconds(Clock::duration wait) {
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
  return static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, INT_MAX));
}

}  // namespace

struct URLSession::Impl {
  URLSessionConfiguration configuration;
  std::string pinnedKeys;  // curl's form: "sha256//A;sha256//B"
  // Declared before the pool: the pool's handles use it until they go.
  Share share;
  mutable HandlePool pool;

  bool pinsHost(const std::string& host) const {
    if (configuration.pinnedPublicKeyHashes.empty()) return false;
    const auto& hosts = configuration.pinnedHosts;
    return hosts.empty() || std::find(hosts.begin(), hosts.end(), host) != hosts.end();
  }

  // The options every request of the session shares.
  void configureSession(CURL* handle) const {
    const auto connectTimeout = std::min(
        configuration.timeoutIntervalForConnect.value_or(configuration.timeoutIntervalForRequest),
        configuration.timeoutIntervalForResource);
    curl_easy_setopt(handle, CURLOPT_SHARE, share.get());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, onHeader);
    if (const auto& authorities = configuration.trustedCertificateAuthorityFile) {
      curl_easy_setopt(handle, CURLOPT_CAINFO, authorities->c_str());
    }
  }

  // The request's own options, on a handle whose earlier request's were
  // cleared.
  void configure(CURL* handle, const URLRequest& request, Transfer& transfer,
                 char* errorText) const {
    curl_easy_setopt(handle, CURLOPT_URL, request.url.absoluteString().c_str());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    if (pinsHost(request.url.host())) {
      curl_easy_setopt(handle, CURLOPT_PINNEDPUBLICKEY, pinnedKeys.c_str());
    }
    if (request.newConnection) {
      curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
      curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
    }

    const std::string& method = request.httpMethod;
    if (request.httpBody) {
      curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.httpBody->size()));
      curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.httpBody->bytes.data());
      if (method != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "HEAD") {
      curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else if (method != "GET") {
      curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
  }

  // Drives the transfer until it ends; throws when it is cancelled or stalls
  // or runs out of time.
  CURLcode run(CURLM* multi, CURL* handle, const std::string& address,
               const std::stop_token& stopToken) const {
    const auto idle = configuration.timeoutIntervalForRequest;
    const auto start = Clock::now();
    const auto deadline = start + configuration.timeoutIntervalForResource;
    auto lastProgress = start;
    curl_off_t moved = 0;
    // With a connect limit of its own, curl ends a connection that takes
    // too long, and idleness counts only once connected.
    bool connected = !configuration.timeoutIntervalForConnect;
    for (;;) {
      int active = 0;
      if (curl_multi_perform(multi, &active) != CURLM_OK) return CURLE_FAILED_INIT;
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) return message->data.result;
      }
      if (stopToken.stop_requested()) {
        throw URLError(URLError::Code::cancelled, address, "The request was cancelled");
      }
      const auto now = Clock::now();
      if (const auto movedNow = bytesMoved(handle); movedNow != moved) {
        moved = movedNow;
        lastProgress = now;
        connected = true;
      }
      if (!connected) {
        curl_off_t ready = 0;
        curl_easy_getinfo(handle, CURLINFO_PRETRANSFER_TIME_T, &ready);
        connected = ready > 0;
        lastProgress = now;
      }
      if (now - lastProgress >= idle) {
        throw URLError(URLError::Code::timedOut, address,
                       "No data moved for " + std::to_string(idle.count()) + " ms");
      }
      if (now >= deadline) {
        throw URLError(URLError::Code::timedOut, address,
                       "The request took longer than " +
                           std::to_string(configuration.timeoutIntervalForResource.count()) +
                           " ms");
      }
      curl_multi_poll(multi, nullptr, 0,
                      waitMilliseconds(std::min(lastProgress + idle, deadline) - now), nullptr);
    }
  }
};

URLSession::URLSession(URLSessionConfiguration configuration) {
  initialiseCurlOnce();
  impl_ = std::make_unique<Impl>();
  impl_->configuration = std::move(configuration);
  const auto& pins = impl_->configuration.pinnedPublicKeyHashes;
  for (const auto& pin : pins) {
    if (!impl_->pinnedKeys.empty()) impl_->pinnedKeys += ';';
    impl_->pinnedKeys += "sha256//" + pin;
  }
  // A malformed pin means the pins are not what their owner meant: rather
  // than trust the rest, no key may match, so no pinned host connects.
  if (!std::all_of(pins.begin(), pins.end(), [](const std::string& pin) { return isPin(pin); })) {
    impl_->pinnedKeys = "sha256//" + Data(std::vector<std::uint8_t>(32, 0)).base64EncodedString();
  }
}

URLSession::~URLSession() = default;

const URLSessionConfiguration& URLSession::configuration() const {
  return impl_->configuration;
}

std::pair<Data, HTTPURLResponse> URLSession::data(const URL& url, std::stop_token stopToken) const {
  return data(URLRequest(url), std::move(stopToken));
}

std::pair<Data, HTTPURLResponse> URLSession::data(const URLRequest& request,
                                                  std::stop_token stopToken) const {
  return perform(request, nullptr, std::move(stopToken));
}

HTTPURLResponse URLSession::stream(const URLRequest& request, const BodyReceiver& receiver,
                                   std::stop_token stopToken) const {
  return perform(request, &receiver, std::move(stopToken)).second;
}

std::pair<Data, HTTPURLResponse> URLSession::perform(const URLRequest& request,
                                                     const BodyReceiver* receiver,
                                                     std::stop_token stopToken) const {
  const std::string& address = request.url.absoluteString();
  if (request.url.scheme() != "http" && request.url.scheme() != "https") {
    throw URLError(URLError::Code::unsupportedURL, address, "Only http and https are allowed");
  }
  checkSendable(request);
  if (stopToken.stop_requested()) {
    throw URLError(URLError::Code::cancelled, address, "The request was cancelled");
  }

  const Lease lease(impl_->pool);
  if (!lease) throw URLError(URLError::Code::unknown, address, "Out of resources");
  CURL* handle = lease.easy();
  if (lease.isNew()) impl_->configureSession(handle);
  Transfer transfer{request, impl_->configuration, handle, {}, {}, 0, std::nullopt};
  transfer.receiver = receiver;
  char errorText[CURL_ERROR_SIZE] = {};
  impl_->configure(handle, request, transfer, errorText);

  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, lease.headerLinesFor(request));

  CURLcode result = CURLE_FAILED_INIT;
  {
    const Attachment attachment(lease.multi(), handle);
    if (!attachment) throw URLError(URLError::Code::unknown, address, "Out of resources");
    // Wakes the poll at once when the caller cancels.
    const std::stop_callback wake(stopToken, [multi = lease.multi()] { curl_multi_wakeup(multi); });
    result = impl_->run(lease.multi(), handle, address, stopToken);
  }

  if (transfer.failure) throw *transfer.failure;
  if (result != CURLE_OK) {
    const std::string detail = errorText[0] != 0 ? errorText : curl_easy_strerror(result);
    throw URLError(codeFor(result), address, detail);
  }

  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return {std::move(transfer.body),
          responseOf(handle, request.url, static_cast<int>(status), std::move(transfer.headers))};
}

}  // namespace platform
