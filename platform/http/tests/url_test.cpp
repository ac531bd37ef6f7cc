#include "platform/http/url.h"

#include "platform/http/url_error.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <string_view>
#include <utility>
#include <vector>

namespace platform {
namespace {

TEST(URLParsing, AnAbsoluteURLNamesItsHostAfterTheScheme) {
  // What a lenient parser would read as a host taken from the path.
  for (const char* text :
       {"https://", "https:///", "https:///v3.6/sdk", "https:///api.example.test",
        "http:/127.0.0.1/x", "https:h.test/x", "https://?q", "https://#f"}) {
    EXPECT_FALSE(URL::fromString(text)) << text;
  }
  const auto url = URL::fromString("https://api.example.test:8443/v3.6/sdk?q=1");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->host(), "api.example.test");
  EXPECT_EQ(url->port(), 8443);
  EXPECT_EQ(url->path(), "/v3.6/sdk");
  EXPECT_EQ(url->query(), "q=1");
}

TEST(URLParsing, TextWithANulByteIsNoURL) {
  using namespace std::string_view_literals;
  EXPECT_FALSE(URL::fromString("https://h.test\0/v3.6/sdk"sv));
  EXPECT_FALSE(URL::fromString("https://h.test/v3.6\0/sdk"sv));
}

TEST(URLParsing, AFileURLEncodesEachSegmentOfItsPath) {
  struct Row {
    const char* path;
    std::optional<std::string> url;
  };
  for (const Row& row : {
           Row{"/tmp/clip.mp4", "file:///tmp/clip.mp4"},
           Row{"/tmp/a clip#1?.mp4", "file:///tmp/a%20clip%231%3F.mp4"},
           Row{"/tmp/../etc/x", "file:///tmp/%2E%2E/etc/x"},
           Row{"/", "file:///"},
           Row{"tmp/clip.mp4", std::nullopt},
           Row{"", std::nullopt},
       }) {
    const auto url = URL::fileURLWithPath(row.path);
    ASSERT_EQ(url.has_value(), row.url.has_value()) << row.path;
    if (!url) continue;
    EXPECT_EQ(url->absoluteString(), *row.url) << row.path;
    EXPECT_EQ(url->scheme(), "file");
    EXPECT_EQ(url->host(), "");
  }
}

TEST(URLParsing, APercentEncodedHostIsNoURL) {
  EXPECT_FALSE(URL::fromString("http://1%2E27.01:8080/v3/"));
  EXPECT_FALSE(URL::fromString("https://h%2Etest/"));
  EXPECT_TRUE(URL::fromString("https://h.test/a%2Eb"));
}

// What curl's parser makes of the text: the URL, scheme, host, port, path
// and query it gives back.
std::optional<std::vector<std::string>> curlsReading(const std::string& text) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK) {
    return std::nullopt;
  }
  std::vector<std::string> parts;
  for (const auto which : {CURLUPART_URL, CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT,
                           CURLUPART_PATH, CURLUPART_QUERY}) {
    char* value = nullptr;
    const bool found = curl_url_get(handle.get(), which, &value, 0) == CURLUE_OK && value;
    parts.emplace_back(found ? value : "");
    curl_free(value);
  }
  return parts;
}

TEST(URLParsing, ReadsURLsAsCurlDoes) {
  // URLs in the form the kit builds them, read without curl, and others
  // near them that curl changes or reads differently.
  for (const char* text : {"https://api.example.test/v3.6/workflow_runs/r-1/tasks/t%2F1/complete",
                           "http://127.0.0.1:8080/v3.6/sdk?q=1&r=two",
                           "https://h.test/",
                           "https://h.test/a//b",
                           "https://h-1.example.test:8443/a%2E%2E/b?x=%20",
                           "http://127.0.0.1:80/x",
                           "https://h.test:443/x",
                           "https://h.test:0443/x",
                           "https://H.test/x",
                           "HTTPS://h.test/x",
                           "https://h.test/a/../b",
                           "https://h.test/a/./b",
                           "https://h.test/./",
                           "http://127.1/x",
                           "http://0x7f.0.0.1/x",
                           "http://127.0.0.01/x",
                           "http://1.2.3.4.5/x",
                           "https://h.test/a%2eb",
                           "https://h.test/a b",
                           "https://h.test/x?",
                           "https://h.test/x?a=b#f",
                           "https://h.test:65536/x",
                           "https://h.test:/x",
                           "https://h..test/x",
                           "https://.h.test/x",
                           "https://h.test./x",
                           "https://h.test",
                           "https://h.test?q",
                           "https://h.test/%zz",
                           "https://h.test/%4",
                           "https://[::1]:8080/x",
                           "https://u@h.test/x",
                           "https://h_t.test/x"}) {
    const auto expected = curlsReading(text);
    const auto url = URL::fromString(text);
    if (!expected || (*expected)[2].empty()) {
      EXPECT_FALSE(url) << text;
      continue;
    }
    ASSERT_TRUE(url) << text;
    const std::vector<std::string> read{
        url->absoluteString(), url->scheme(),
        url->host(),           url->port() ? std::to_string(*url->port()) : "",
        url->path(),           url->query()};
    EXPECT_EQ(read, *expected) << text;
  }
}

struct ResolvingCase {
  const char* reference;
  const char* resolved;  // empty: no URL
};

TEST(URLParsing, ResolvesAReferenceAsAClientFollowingItWould) {
  const URL base = *URL::fromString("https://h.test:8443/v3/runs/1?x=y");
  for (const auto& [reference, resolved] : std::vector<ResolvingCase>{
           {"/final", "https://h.test:8443/final"},
           {"next", "https://h.test:8443/v3/runs/next"},
           {"//other.test/p", "https://other.test/p"},
           {"http://localhost:1/p", "http://localhost:1/p"},
           {"?page=2", "https://h.test:8443/v3/runs/1?page=2"},
       }) {
    const auto url = base.resolving(reference);
    ASSERT_TRUE(url) << reference;
    EXPECT_EQ(url->absoluteString(), resolved) << reference;
  }
}

struct OriginCase {
  const char* a;
  const char* b;
  bool same;
};

TEST(URLParsing, AnOriginIsSchemeHostAndPort) {
  for (const auto& [a, b, same] : std::vector<OriginCase>{
           {"https://h.test/a", "https://H.Test:443/b?q", true},
           {"http://127.0.0.1:80/", "http://127.0.0.1/x", true},
           {"https://h.test/", "http://h.test/", false},
           {"http://h.test:8080/", "http://h.test/", false},
           {"http://localhost:1/", "http://127.0.0.1:1/", false},
       }) {
    EXPECT_EQ(URL::fromString(a)->hasSameOrigin(*URL::fromString(b)), same) << a << " " << b;
  }
}

TEST(URLParsing, OriginIsWhatAPageReadsFromLocationOrigin) {
  for (const auto& [text, origin] : std::vector<std::pair<const char*, const char*>>{
           {"http://127.0.0.1:8080/capture/bridge.html?x=1", "http://127.0.0.1:8080"},
           {"HTTP://H.Test:80/x", "http://h.test"},
           {"https://h.test:443/", "https://h.test"},
           {"https://h.test:8443/", "https://h.test:8443"},
           {"http://[::1]:9000/", "http://[::1]:9000"},
       }) {
    EXPECT_EQ(URL::fromString(text)->origin(), origin) << text;
  }
}

TEST(URLParsing, PlainHTTPIsForThisMachineOnly) {
  for (const char* text : {"https://example.com/x", "http://127.0.0.1:8080/x", "http://127.1.2.3/",
                           "http://localhost/x", "http://[::1]:80/x"}) {
    EXPECT_TRUE(isHTTPSOrLoopback(*URL::fromString(text))) << text;
  }
  for (const char* text : {"http://example.com/x", "http://128.0.0.1/", "http://127.0.0.1.example/",
                           "ftp://127.0.0.1/x", "http://localhost.example/"}) {
    EXPECT_FALSE(isHTTPSOrLoopback(*URL::fromString(text))) << text;
  }
}

// Records and error messages show where a request went, never a password,
// a token in the query or a fragment.
TEST(URLParsing, AnAddressForRecordsKeepsNoSecrets) {
  const std::pair<const char*, const char*> rows[] = {
      {"https://user:SECRET@fonts.example/f/a.ttf?token=SECRET#SECRET",
       "https://fonts.example/f/a.ttf"},
      {"http://127.0.0.1:8080/x?key=SECRET", "http://127.0.0.1:8080/x"},
      {"https://fonts.example", "https://fonts.example"},
      // A backslash is part of the authority, as the parser reads it.
      {"http://user:SECRET\\@other-host/x", "http://other-host/x"},
      {"http://user:SE\\CRET@other-host/x", "http://other-host/x"},
      // Text no URL reading accepts: cut all the same.
      {"https://user@fonts.example\\x@y/a", "https://y/a"},
      {"https://user:SECRET@bad host/x?SECRET", "https://bad host/x"},
      {"not a url?SECRET", "not a url"},
      {"", ""},
  };
  for (const auto& [address, shown] : rows) {
    EXPECT_EQ(addressForRecords(address), shown) << address;
  }
  const URLError error(URLError::Code::cannotConnectToHost,
                       "https://user:SECRET@fonts.example/a.ttf?token=SECRET", "Could not connect");
  EXPECT_EQ(std::string(error.what()), "Could not connect (https://fonts.example/a.ttf)");
  EXPECT_EQ(error.failingURL(), "https://user:SECRET@fonts.example/a.ttf?token=SECRET");
}

}  // namespace
}  // namespace platform
