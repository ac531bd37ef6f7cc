#pragma once
// Absolute URLs, and building them from parts with proper percent-encoding.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class URL {
 public:
  // An absolute URL with a scheme and a host ("scheme://host..."); nothing
  // for anything else.
  static std::optional<URL> fromString(std::string_view text);
  // A "file://" URL of a local file, its path percent-encoded segment by
  // segment; nothing for a relative path. It has an empty host.
  static std::optional<URL> fileURLWithPath(std::string_view absolutePath);

  const std::string& absoluteString() const { return text_; }
  const std::string& scheme() const { return scheme_; }
  const std::string& host() const { return host_; }
  std::optional<int> port() const { return port_; }
  // The percent-encoded path, "/" at least.
  const std::string& path() const { return path_; }
  // The percent-encoded query without "?", empty when there is none.
  const std::string& query() const { return query_; }

  // A reference (a Location header, say) resolved against this URL, as a
  // client following it would; nothing when it is no URL.
  std::optional<URL> resolving(std::string_view reference) const;

  // Same scheme, host (either case) and port (a default one included).
  bool hasSameOrigin(const URL& other) const;
  // The origin as a page reads it from location.origin: scheme and host in
  // lower case, the port only when it is not the scheme's default
  // ("http://127.0.0.1:8080", "https://example.com").
  std::string origin() const;

  // The URL with one path segment appended, percent-encoded as a segment.
  URL appendingPathComponent(std::string_view segment) const;

  bool operator==(const URL& other) const { return text_ == other.text_; }

 private:
  URL() = default;
  // The URL read without curl when the text is in the form curl would give
  // back unchanged; nothing when it may not be.
  static std::optional<URL> fromNormalForm(std::string_view text);

  std::string text_, scheme_, host_, path_, query_;
  std::optional<int> port_;
};

// The address as records and messages may show it: scheme, host, port and
// path, as written. User information, query and fragment can carry secrets
// and are left out, also from text that is no URL this type reads.
std::string addressForRecords(std::string_view address);

// https, or plain http to this machine only (a loopback host): what may carry
// a secret, or content the user is shown, without anyone on the way reading or
// changing it.
bool isHTTPSOrLoopback(const URL& url);

struct URLQueryItem {
  std::string name;
  std::optional<std::string> value;
};

// Everything but the unreserved characters (letters, digits, "-._~") is
// percent-encoded, so a value can never change the structure of a URL.
std::string percentEncodeComponent(std::string_view text);
// A path segment: as above, "/" included; a segment of dots alone ("." or
// "..") has its dots encoded too, so it cannot mean "here" or "up a level".
std::string percentEncodePathSegment(std::string_view text);

// Builds a URL from parts; the path is given percent-encoded (build it from
// segments with percentEncodePathSegment), query items are encoded here.
struct URLComponents {
  std::string scheme = "https";
  std::string host;
  std::optional<int> port;
  std::string path;
  // A query kept as it was encoded; queryItems are appended to it.
  std::string percentEncodedQuery;
  std::vector<URLQueryItem> queryItems;

  static URLComponents fromURL(const URL& url);
  std::optional<URL> url() const;
};

}  // namespace platform
