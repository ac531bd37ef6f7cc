#include "platform/http/url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {

namespace {

struct CurlUrlDeleter {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};

std::optional<std::string> part(CURLU* handle, CURLUPart which) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string text(value);
  curl_free(value);
  return text;
}

// Where an authority starting at `start` ends, as curl reads it: at the
// first "/", "?" or "#". A backslash does not end it, so user information
// may hold one ("http://user:pa\ss@host/").
std::size_t authorityEnd(std::string_view text, std::size_t start) {
  return std::min(text.find_first_of("/?#", start), text.size());
}

// curl's parser guesses where a URL leaves its host out ("https:///v3" reads
// as host "v3", "http:/h" as host "h"); here an absolute URL names its host
// right after "scheme://".
bool hasAuthority(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || text.substr(colon + 1, 2) != "//") return false;
  const auto start = colon + 3;
  const auto authority = text.substr(start, authorityEnd(text, start) - start);
  // A percent-encoded authority names one host as given and another once
  // curl has normalised it ("1%2E27.01" against "1.27.0.1"): refuse it.
  return !authority.empty() && authority.find('%') == std::string_view::npos;
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<int> defaultPort(const std::string& lowercasedScheme) {
  if (lowercasedScheme == "https") return 443;
  if (lowercasedScheme == "http") return 80;
  return std::nullopt;
}

int effectivePort(const URL& url) {
  return url.port().value_or(lowercased(url.scheme()) == "https" ? 443 : 80);
}

bool isUpperHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number without leading zeros, at most `maximum`.
std::optional<int> plainNumber(std::string_view text, int maximum) {
  if (text.empty() || text.size() > 5 || (text.size() > 1 && text.front() == '0')) {
    return std::nullopt;
  }
  int value = 0;
  for (const char c : text) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value <= maximum ? std::optional<int>(value) : std::nullopt;
}

// Lower-case labels of letters, digits and hyphens, the first starting with
// a letter; or a dotted quad written plainly. Anything else (numbers curl
// reads as an address in another form, upper case, IPv6) is left to curl.
bool isNormalHost(std::string_view host) {
  if (host.empty()) return false;
  if (isDigit(host.front())) {
    int parts = 0;
    for (std::size_t start = 0; start <= host.size(); ++parts) {
      const std::size_t dot = std::min(host.find('.', start), host.size());
      if (!plainNumber(host.substr(start, dot - start), 255)) return false;
      start = dot + 1;
    }
    return parts == 4;
  }
  std::size_t labelLength = 0;
  for (const char c : host) {
    if (c == '.') {
      if (labelLength == 0) return false;
      labelLength = 0;
    } else if ((c >= 'a' && c <= 'z') || isDigit(c) || c == '-') {
      ++labelLength;
    } else {
      return false;
    }
  }
  return labelLength != 0;
}

// Unreserved characters and upper-case percent escapes, plus `extra`.
bool isNormalText(std::string_view text, std::string_view extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size() || !isUpperHexDigit(text[i + 1]) || !isUpperHexDigit(text[i + 2])) {
        return false;
      }
      i += 2;
    } else if (!isUnreserved(static_cast<unsigned char>(c)) &&
               extra.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// A path with no "." or ".." segment, which curl would resolve.
bool hasDotSegment(std::string_view path) {
  for (std::size_t start = 1; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const auto segment = path.substr(start, slash - start);
    if (segment == "." || segment == "..") return true;
    start = slash + 1;
  }
  return false;
}

}  // namespace

std::optional<URL> URL::fromNormalForm(std::string_view text) {
  std::string_view scheme;
  if (text.starts_with("https://")) {
    scheme = "https";
  } else if (text.starts_with("http://")) {
    scheme = "http";
  } else {
    return std::nullopt;
  }
  std::string_view rest = text.substr(scheme.size() + 3);
  const std::size_t pathStart = rest.find('/');
  if (pathStart == std::string_view::npos) return std::nullopt;
  std::string_view authority = rest.substr(0, pathStart);
  std::string_view path = rest.substr(pathStart);
  std::string_view query;
  bool hasQuery = false;
  if (const auto mark = path.find('?'); mark != std::string_view::npos) {
    query = path.substr(mark + 1);
    path = path.substr(0, mark);
    hasQuery = true;
  }

  std::optional<int> port;
  if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    port = plainNumber(authority.substr(colon + 1), 65535);
    // curl may drop a port that is the scheme's own.
    if (!port || *port == 0 || *port == (scheme == "https" ? 443 : 80)) return std::nullopt;
    authority = authority.substr(0, colon);
  }
  if (!isNormalHost(authority) || !isNormalText(path, "/") || hasDotSegment(path) ||
      (hasQuery && (query.empty() || !isNormalText(query, "=&")))) {
    return std::nullopt;
  }
  URL url;
  url.text_ = std::string(text);
  url.scheme_ = std::string(scheme);
  url.host_ = std::string(authority);
  url.port_ = port;
  url.path_ = std::string(path);
  url.query_ = std::string(query);
  return url;
}

std::optional<URL> URL::fileURLWithPath(std::string_view absolutePath) {
  if (absolutePath.empty() || absolutePath.front() != '/') return std::nullopt;
  URL url;
  url.scheme_ = "file";
  std::size_t start = 1;
  while (start <= absolutePath.size()) {
    const auto end = std::min(absolutePath.find('/', start), absolutePath.size());
    url.path_ += "/" + percentEncodePathSegment(absolutePath.substr(start, end - start));
    start = end + 1;
  }
  url.text_ = "file://" + url.path_;
  return url;
}

std::optional<URL> URL::fromString(std::string_view text) {
  // Most URLs the kit builds are already in normal form: read them without
  // curl's parser, which costs several allocations per part.
  if (auto url = fromNormalForm(text)) return url;
  // curl reads a C string: whatever follows a NUL would be dropped unseen.
  if (text.find('\0') != std::string_view::npos || !hasAuthority(text)) return std::nullopt;
  std::unique_ptr<CURLU, CurlUrlDeleter> handle(curl_url());
  const std::string input(text);
  // No guessing of a scheme: only absolute URLs.
  if (curl_url_set(handle.get(), CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK) {
    return std::nullopt;
  }
  URL url;
  auto scheme = part(handle.get(), CURLUPART_SCHEME);
  auto host = part(handle.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  url.scheme_ = *scheme;
  url.host_ = *host;
  if (auto port = part(handle.get(), CURLUPART_PORT)) url.port_ = std::stoi(*port);
  url.path_ = part(handle.get(), CURLUPART_PATH).value_or("/");
  url.query_ = part(handle.get(), CURLUPART_QUERY).value_or("");
  url.text_ = part(handle.get(), CURLUPART_URL).value_or(input);
  return url;
}

std::optional<URL> URL::resolving(std::string_view reference) const {
  std::unique_ptr<CURLU, CurlUrlDeleter> handle(curl_url());
  const std::string relative(reference);
  if (curl_url_set(handle.get(), CURLUPART_URL, text_.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
          CURLUE_OK ||
      curl_url_set(handle.get(), CURLUPART_URL, relative.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
          CURLUE_OK) {
    return std::nullopt;
  }
  const auto resolved = part(handle.get(), CURLUPART_URL);
  return resolved ? fromString(*resolved) : std::nullopt;
}

std::string addressForRecords(std::string_view address) {
  // Cut from the text as written, so that what stays reads as it was given.
  std::string shown(address.substr(0, address.find_first_of("?#")));
  const auto separator = shown.find("://");
  const auto start = separator == std::string::npos ? 0 : separator + 3;
  // The authority as the parser reads it; up to its last "@", which lies at
  // or past the end of what the parser takes as user information.
  const auto end = authorityEnd(shown, start);
  const auto at = shown.rfind('@', end);
  if (at != std::string::npos && at >= start && at < end) shown.erase(start, at + 1 - start);
  return shown;
}

bool isHTTPSOrLoopback(const URL& url) {
  if (url.scheme() == "https") return true;
  if (url.scheme() != "http") return false;
  const std::string& host = url.host();
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

bool URL::hasSameOrigin(const URL& other) const {
  return lowercased(scheme_) == lowercased(other.scheme_) &&
         lowercased(host_) == lowercased(other.host_) &&
         effectivePort(*this) == effectivePort(other);
}

std::string URL::origin() const {
  std::string text = lowercased(scheme_) + "://" + lowercased(host_);
  if (port_ && port_ != defaultPort(lowercased(scheme_))) text += ":" + std::to_string(*port_);
  return text;
}

URL URL::appendingPathComponent(std::string_view segment) const {
  URLComponents components = URLComponents::fromURL(*this);
  if (components.path.empty() || components.path.back() != '/') components.path += '/';
  components.path += percentEncodePathSegment(segment);
  return *components.url();
}

std::string percentEncodeComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string percentEncodePathSegment(std::string_view text) {
  if (!text.empty() && text.find_first_not_of('.') == std::string_view::npos) {
    std::string encoded;
    for (std::size_t i = 0; i < text.size(); ++i) encoded += "%2E";
    return encoded;
  }
  return percentEncodeComponent(text);
}

URLComponents URLComponents::fromURL(const URL& url) {
  URLComponents components;
  components.scheme = url.scheme();
  components.host = url.host();
  components.port = url.port();
  components.path = url.path();
  components.percentEncodedQuery = url.query();
  return components;
}

std::optional<URL> URLComponents::url() const {
  if (scheme.empty() || host.empty()) return std::nullopt;
  std::string text = scheme + "://" + host;
  if (port) text += ":" + std::to_string(*port);
  if (!path.empty() && path.front() != '/') text += '/';
  text += path;
  std::string query = percentEncodedQuery;
  for (const auto& item : queryItems) {
    if (!query.empty()) query += '&';
    query += percentEncodeComponent(item.name);
    if (item.value) query += "=" + percentEncodeComponent(*item.value);
  }
  if (!query.empty()) text += "?" + query;
  return URL::fromString(text);
}

}  // namespace platform
