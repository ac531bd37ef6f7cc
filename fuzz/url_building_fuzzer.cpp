// URL building from outside values: a base URL (from the token), identifiers
// (partly chosen by the server) and a query item. The input is five strings
// in FuzzedDataProvider's form (each ended by a backslash and one more byte).
// Parsing is stable, a segment or query item adds exactly itself, an
// identifier stays one path segment, and no path moves a request to another
// place than its base URL names.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Core/network/api_version.h"
#include "Core/network/default_request.h"
#include "Core/network/network_error.h"
#include "Core/network/pralix_path.h"
#include "fuzz/fuzz_support.h"
#include "platform/http/url.h"

namespace {

using platform::URL;

// Scheme, host and port decide where a request goes, so path and query are left out and checked
// separately.
bool samePlace(const URL& a, const URL& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

// Compares only what the accessors return for these five parts; a difference in any other part of
// the URL goes unnoticed here.
bool sameParts(const URL& a, const URL& b) {
  return samePlace(a, b) && a.path() == b.path() && a.query() == b.query();
}

// Returns 0 to 15, so failure has to be -1: zero is a valid digit, and callers test for >= 0.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes in a single pass and never looks at its own output again, so "%252F" becomes "%2F" and
// not "/".
std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits after the percent sign; a cut-off or malformed one such as
    // "%4" or "%zz" is copied unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      // For "%2F" this gives 2 * 16 + 15 = 47, the code of '/'.
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Keeps empty segments, so n slashes always give n + 1 parts: "/x" gives "" and "x", and an empty
// path gives one empty part. The views point into the caller's text, which must outlive them.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string_view::npos;
       start = slash + 1) {
    parts.push_back(path.substr(start, slash - start));
  }
  parts.push_back(path.substr(start));
  return parts;
}

// A segment that stands for `identifier` and nothing else.
bool isOneSegmentFor(std::string_view segment, std::string_view identifier) {
  return segment.find('/') == std::string_view::npos && segment != "." && segment != ".." &&
         percentDecoded(segment) == identifier;
}

// Takes a URL that has already parsed and runs three independent checks on it: round trips, an
// added segment, an added query item.
void checkParsedURL(const URL& url, const std::string& segment, const std::string& name,
                    const std::string& value) {
  const auto again = URL::fromString(url.absoluteString());
  fuzz::require(again && sameParts(*again, url), "a parsed URL parses again to the same parts");
  const auto rebuilt = platform::URLComponents::fromURL(url).url();
  fuzz::require(rebuilt && sameParts(*rebuilt, url), "a URL rebuilt from its parts keeps them");

  const URL appended = url.appendingPathComponent(segment);
  // The expected parent path ends in exactly one slash: "" becomes "/", "/a" becomes "/a/", and
  // "/a/" stays as it is.
  const std::string directory = url.path().ends_with('/') ? url.path() : url.path() + "/";
  // starts_with must come before substr, which throws when the path is shorter than the directory.
  fuzz::require(samePlace(appended, url) && appended.query() == url.query() &&
                    appended.path().starts_with(directory) &&
                    isOneSegmentFor(appended.path().substr(directory.size()), segment),
                "appending a segment adds that one segment and changes nothing else");

  auto components = platform::URLComponents::fromURL(url);
  // The new list holds just this item, yet the checks below demand the old query in front of it.
  components.queryItems = {{name, value}};
  const auto withQuery = components.url();
  fuzz::require(withQuery && samePlace(*withQuery, url) && withQuery->path() == url.path(),
                "a query item changes only the query");
  const std::string_view query = withQuery->query();
  fuzz::require(query.starts_with(url.query()), "a query item is added after the query");
  // The added item is whatever follows the last '&'. With "a=1&k=x%26y" that is "k=x%26y", which
  // works only if an '&' inside the name or value was escaped. Without any '&', npos + 1 wraps to
  // 0 and the whole query is the item.
  const std::string_view item = query.substr(query.rfind('&') + 1);
  // The first '=' separates name from value, so an '=' in the name must be escaped too.
  const auto equals = item.find('=');
  fuzz::require(equals != std::string_view::npos &&
                    percentDecoded(item.substr(0, equals)) == name &&
                    percentDecoded(item.substr(equals + 1)) == value,
                "a query item reads back as its name and value");
}

void checkAPIPath(const std::string& base, const std::string& runId, const std::string& taskId) {
  const std::string path = core::PralixPath::workflowComplete(runId, taskId).path();
  // The size test in the next statement runs before parts[1] and parts[3] are read, and a slash
  // leaking from an identifier would raise the count above five.
  const auto parts = segments(path);
  fuzz::require(
      parts.size() == 5 && isOneSegmentFor(parts[1], runId) && isOneSegmentFor(parts[3], taskId),
      "each identifier is one path segment");

  // The leading slash makes the suffix check below begin at a segment boundary; the base URL may
  // put a path of its own in front.
  const std::string apiPath =
      "/" + std::string(platform::rawValue(core::ApiVersion::v3_6)) + "/" + path;
  const core::DefaultRequest request{.path = apiPath, .host = core::RequestHost::custom(base)};
  // A NetworkError is an accepted outcome for a base that cannot be used; other exception types
  // are not caught here.
  try {
    const auto url = request.urlRequest(platform::JSONEncoder()).url;
    const auto baseURL = URL::fromString(base);
    fuzz::require(baseURL.has_value(), "a request is built only on a base URL that parses");
    fuzz::require(samePlace(url, *baseURL), "a request goes where its base URL names");
    fuzz::require(url.path().ends_with(apiPath), "the API path ends the request's path");
  } catch (const core::NetworkError&) {
  }
}

}  // namespace

// The five strings are taken in a fixed order, so reordering these calls changes the meaning of
// saved inputs. Input that runs out leaves the later strings empty. A base that does not parse
// skips the URL checks but still reaches checkAPIPath, which tests the path before the base
// matters.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string base = input.ConsumeRandomLengthString();
  const std::string first = input.ConsumeRandomLengthString();
  const std::string second = input.ConsumeRandomLengthString();
  const std::string name = input.ConsumeRandomLengthString();
  const std::string value = input.ConsumeRandomLengthString();

  if (const auto url = URL::fromString(base)) checkParsedURL(*url, first, name, value);
  checkAPIPath(base, first, second);
  return 0;
}
