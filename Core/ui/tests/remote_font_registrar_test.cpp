// The registrar against the local service: fonts served as files, servers
// that fail in the ways a theme's host can, and the process's real fonts.

#include "Core/ui/fonts/remote_font_registrar.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Core/analytics/tests/recording_logger.h"
#include "Core/ui/fonts/url_session_font_downloader.h"
#include "platform/crypto/crypto.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/text/font_registration.h"
#include "tests/support/another_user.h"
#include "tests/support/slow_tls_server.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_fonts.h"
#include "tests/support/test_woff.h"
#include "tests/support/test_woff2.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using namespace std::chrono_literals;
using portica::FontFormat;
using portica::FontSource;
using portica::ResourceLocation;
using portica::SdkFont;

// A font no system has: a name of its own for every call, since fonts stay
// registered for the whole process.
struct TestFont {
  std::string family;
  std::string postScriptName;
  std::string bytes;
};

TestFont uniqueFont(bool withPostScriptName = true) {
  static std::atomic<int> made = 0;
  const int number = ++made;
  TestFont font;
  font.family = "Kit Remote Mono " + std::to_string(number);
  font.postScriptName = withPostScriptName ? "KitRemoteMono-" + std::to_string(number) : "";
  const auto bytes =
      kit::testing::renamedFont(kit::testing::readFontFile(kit::testing::kSmallDejaVuFontFile),
                                font.family, font.postScriptName);
  font.bytes.assign(bytes.begin(), bytes.end());
  return font;
}

sandbox::ScriptedResponse fontAnswer(const std::string& bytes) {
  sandbox::ScriptedResponse answer(200, bytes);
  answer.contentType = "font/ttf";
  return answer;
}

std::string hexOf(const platform::Data& data) {
  std::string text;
  char digits[3];
  for (const auto byte : data.bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    text += digits;
  }
  return text;
}

// The descriptors a run may keep: folders, memory files and the cache's
// files. What the loopback service and each run's session open
// (connections, pipes, the files the resolver reads) come and go on threads
// of their own.
std::vector<std::string> keptDescriptors() {
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ignored;
    const auto target = std::filesystem::read_symlink(entry.path(), ignored).string();
    if (target.rfind("/memfd:", 0) == 0 ||
        target.find("corvane_remote_fonts") != std::string::npos ||
        std::filesystem::is_directory(entry.path(), ignored)) {
      kept.push_back(target);
    }
  }
  return kept;
}

class RemoteFontRegistrarTest : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }
  void TearDown() override { service.stop(); }

  std::string address(const std::string& path) const { return service.baseURL() + path; }

  FontSource remote(const std::string& path, FontFormat format = FontFormat::ttf) const {
    return {ResourceLocation::remote(address(path)), format};
  }

  RemoteFontRegistrar registrar(
      platform::URLSessionConfiguration configuration =
          URLSessionFontDownloader::defaultConfiguration(),
      RemoteFontRegistrar::Timer timer = RemoteFontRegistrar::defaultTimer()) const {
    return RemoteFontRegistrar(std::make_shared<URLSessionFontDownloader>(configuration), logger,
                               fileManager, std::move(timer));
  }

  std::filesystem::path cacheFolder() const { return caches.path() / "corvane_remote_fonts"; }

  // Everything the cache folder holds, temporary files included.
  std::vector<std::filesystem::path> cached() const {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder(), ignored)) {
      files.push_back(entry.path().filename());
    }
    return files;
  }

  std::vector<std::string> warnings() const { return logger->records(); }

  sandbox::SandboxService service;
  kit::testing::TemporaryDirectory caches;
  std::shared_ptr<const platform::FileManager> fileManager =
      std::make_shared<platform::FileManager>(caches.path());
  std::shared_ptr<testing::RecordingLogger> logger = std::make_shared<testing::RecordingLogger>();
};

TEST_F(RemoteFontRegistrarTest, RegistersTheFirstFontFromItsCacheFileUnderItsPostScriptName) {
  const auto font = uniqueFont();
  const auto other = uniqueFont();
  service.script("GET", "/fonts/first.ttf", {fontAnswer(font.bytes)});
  service.script("GET", "/fonts/second.ttf", {fontAnswer(other.bytes)});
  const SdkFont declared{"Brand", {remote("/fonts/first.ttf")}};
  ASSERT_FALSE(platform::ui::fontNameExists(font.postScriptName));

  const auto registered =
      registrar().downloadAndRegister({declared, {"Other", {remote("/fonts/second.ttf")}}}, {});

  EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{font.postScriptName, declared.source}}));
  EXPECT_TRUE(platform::ui::fontNameExists(font.postScriptName));
  EXPECT_TRUE(platform::ui::fontNameExists(font.family));
  EXPECT_TRUE(service.requests("/fonts/second.ttf").empty()) << "only the first font is fetched";
  EXPECT_FALSE(platform::ui::fontNameExists(other.postScriptName));
  const auto name =
      hexOf(platform::crypto::sha256(platform::Data::fromString(address("/fonts/first.ttf"))));
  EXPECT_EQ(cached(), std::vector<std::filesystem::path>{name + ".ttf"});
  const auto bytes = kit::testing::readFontFile(cacheFolder() / (name + ".ttf"));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), font.bytes);
  EXPECT_TRUE(warnings().empty()) << ::testing::PrintToString(warnings());
}

TEST_F(RemoteFontRegistrarTest, ALaterRunTakesTheFontFromTheCacheAndCountsItsEarlierRegistration) {
  const auto font = uniqueFont();
  service.script("GET", "/fonts/brand.ttf", {fontAnswer(font.bytes)});
  const SdkFont declared{"Brand", {remote("/fonts/brand.ttf")}};
  ASSERT_EQ(registrar().downloadAndRegister({declared}, {}).size(), 1u);

  const auto again = registrar().downloadAndRegister({declared}, {});

  EXPECT_EQ(again, (std::vector<SdkFont>{SdkFont{font.postScriptName, declared.source}}));
  EXPECT_EQ(service.requests("/fonts/brand.ttf").size(), 1u);
}

// Every run of the start-up makes a registrar of its own; the cache folder
// a registered font's path names stays the one descriptor all the same.
TEST_F(RemoteFontRegistrarTest, RunsFromTheCacheHoldNoFurtherDescriptors) {
  const auto font = uniqueFont();
  service.script("GET", "/fonts/brand.ttf", {fontAnswer(font.bytes)});
  const SdkFont declared{"Brand", {remote("/fonts/brand.ttf")}};
  ASSERT_EQ(registrar().downloadAndRegister({declared}, {}).size(), 1u);
  ASSERT_EQ(registrar().downloadAndRegister({declared}, {}).size(), 1u);
  const auto before = keptDescriptors().size();

  for (int run = 0; run < 5; ++run) {
    ASSERT_EQ(registrar().downloadAndRegister({declared}, {}).size(), 1u);
  }

  EXPECT_LE(keptDescriptors().size(), before);
  EXPECT_EQ(service.requests("/fonts/brand.ttf").size(), 1u);
}

TEST_F(RemoteFontRegistrarTest, AWoff2FontIsCachedAndRegisteredAsTheFontItWraps) {
  const auto font = uniqueFont();
  const auto woff2 = kit::testing::woff2Of({font.bytes.begin(), font.bytes.end()});
  sandbox::ScriptedResponse answer(200, std::string(woff2.begin(), woff2.end()));
  answer.contentType = "font/woff2";
  service.script("GET", "/fonts/brand.woff2", {answer});
  const SdkFont declared{"Brand", {remote("/fonts/brand.woff2", FontFormat::woff2)}};

  const auto registered = registrar().downloadAndRegister({declared}, {});

  EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{font.postScriptName, declared.source}}));
  const auto file = registrar().cacheFile(address("/fonts/brand.woff2"), FontFormat::woff2);
  const auto cachedBytes = kit::testing::readFontFile(file);
  const auto face = platform::ui::readFontFace(cachedBytes);
  ASSERT_TRUE(face.has_value());
  EXPECT_FALSE(face->unwrapped) << "kept as the font it wraps";
  EXPECT_EQ(face->postScriptName, font.postScriptName);
  // A wrapped font in the cache is no cached font: downloaded again.
  kit::testing::writeFontFile(file, woff2);
  EXPECT_EQ(registrar().downloadAndRegister({declared}, {}).size(), 1u);
  EXPECT_EQ(service.requests("/fonts/brand.woff2").size(), 2u);
}

TEST_F(RemoteFontRegistrarTest, AnEmptyOrCorruptCacheFileIsDownloadedAgainAndReplaced) {
  for (const std::string& stale : {std::string(), std::string(4096, 'Z')}) {
    const auto font = uniqueFont();
    service.script("GET", "/fonts/stale.ttf", {fontAnswer(font.bytes)});
    service.clearRequests();
    const SdkFont declared{"Brand", {remote("/fonts/stale.ttf")}};
    const auto file = registrar().cacheFile(address("/fonts/stale.ttf"), FontFormat::ttf);
    kit::testing::writeFontFile(file, std::vector<std::uint8_t>(stale.begin(), stale.end()));

    const auto registered = registrar().downloadAndRegister({declared}, {});

    EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{font.postScriptName, declared.source}}))
        << stale.size();
    EXPECT_EQ(service.requests("/fonts/stale.ttf").size(), 1u);
    const auto bytes = kit::testing::readFontFile(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), font.bytes);
  }
}

// Each first source fails; the second, good one is registered all the same.
TEST_F(RemoteFontRegistrarTest, AFailingSourceLeavesItsWarningAndTheNextSourceIsTried) {
  const auto font = uniqueFont();
  service.script("GET", "/fonts/good.ttf", {fontAnswer(font.bytes)});
  sandbox::ScriptedResponse html(200, "<html><body>Not here</body></html>");
  html.contentType = "text/html";
  sandbox::ScriptedResponse brokenOff = fontAnswer(font.bytes);
  brokenOff.closeAfter = font.bytes.size() / 2;
  service.script("GET", "/fonts/missing.ttf", {{404, "no such font"}});
  service.script("GET", "/fonts/failing.ttf", {{503, "busy"}});
  service.script("GET", "/fonts/page.ttf", {html});
  service.script("GET", "/fonts/half.ttf", {fontAnswer(font.bytes.substr(0, 2048))});
  service.script("GET", "/fonts/broken-off.ttf", {brokenOff});
  const std::string downloadFailed = "warning Failed to download remote font 'Brand': ";
  const std::string notAFont = "warning Failed to create font from downloaded data for 'Brand'";

  struct Case {
    const char* what;
    FontSource first;
    std::string warning;  // a prefix; empty: none
  };
  const Case cases[] = {
      {"a local source", {ResourceLocation::local("/usr/share/fonts/x.ttf"), FontFormat::ttf}, ""},
      {"an address that is no URL",
       {ResourceLocation::remote("not an address"), FontFormat::ttf},
       ""},
      {"a file URL without a host",
       {ResourceLocation::remote("file:///etc/hosts"), FontFormat::ttf},
       ""},
      {"a file URL with a host, which is no address here",
       {ResourceLocation::remote("file://localhost/etc/hosts"), FontFormat::ttf},
       ""},
      {"another scheme",
       {ResourceLocation::remote("ftp://127.0.0.1/font.ttf"), FontFormat::ttf},
       downloadFailed + "Only http and https are allowed"},
      {"HTTP 404", remote("/fonts/missing.ttf"), downloadFailed + "HTTP 404"},
      {"HTTP 503", remote("/fonts/failing.ttf"), downloadFailed + "HTTP 503"},
      {"an HTML page with 200", remote("/fonts/page.ttf"), notAFont},
      {"the first bytes of a font", remote("/fonts/half.ttf"), notAFont},
      {"a body broken off", remote("/fonts/broken-off.ttf"), downloadFailed},
  };
  for (const auto& test : cases) {
    logger = std::make_shared<testing::RecordingLogger>();
    std::filesystem::remove_all(cacheFolder());
    const SdkFont declared{"Brand", {test.first, remote("/fonts/good.ttf")}};

    const auto registered = registrar().downloadAndRegister({declared}, {});

    EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{font.postScriptName, declared.source}}))
        << test.what;
    const auto logged = warnings();
    if (test.warning.empty()) {
      EXPECT_TRUE(logged.empty()) << test.what << ": " << ::testing::PrintToString(logged);
    } else {
      ASSERT_EQ(logged.size(), 1u) << test.what << ": " << ::testing::PrintToString(logged);
      EXPECT_EQ(logged.front().rfind(test.warning, 0), 0u) << test.what << ": " << logged.front();
      // The record names the operation the start-up called, not a step of it.
      EXPECT_NE(logger->functions().front().find("downloadAndRegister("), std::string::npos)
          << test.what << ": " << logger->functions().front();
    }
    // Nothing of the failed source stays: the good source's file alone.
    EXPECT_EQ(cached().size(), 1u) << test.what << ": " << ::testing::PrintToString(cached());
  }
}

// A transport error's warning names where the download went, never the
// password or the query of the address.
TEST_F(RemoteFontRegistrarTest, ADownloadWarningCarriesNoSecretOfTheAddress) {
  const SdkFont declared{
      "Brand",
      {{ResourceLocation::remote("http://user:SECRET@127.0.0.1:9/fonts/a.ttf?token=SECRET"),
        FontFormat::ttf}}};
  EXPECT_TRUE(registrar().downloadAndRegister({declared}, {}).empty());
  const auto logged = warnings();
  ASSERT_EQ(logged.size(), 1u) << ::testing::PrintToString(logged);
  EXPECT_EQ(logged.front().find("SECRET"), std::string::npos) << logged.front();
  EXPECT_NE(logged.front().find("http://127.0.0.1:9/fonts/a.ttf"), std::string::npos)
      << logged.front();
}

// Servers that never finish: the session's deadlines and body cap end the
// download; a warning, nothing cached, nothing registered.
TEST_F(RemoteFontRegistrarTest, ASilentDrippingOrOversizedServerEndsInAWarning) {
  const auto font = uniqueFont();
  sandbox::ScriptedResponse silent = fontAnswer(font.bytes);
  silent.delay = 60s;
  sandbox::ScriptedResponse dripping = fontAnswer(font.bytes);
  dripping.dripInterval = 50ms;
  service.script("GET", "/fonts/silent.ttf", {silent});
  service.script("GET", "/fonts/dripping.ttf", {dripping});
  service.script("GET", "/fonts/large.ttf", {fontAnswer(font.bytes + std::string(4096, '\0'))});

  struct Case {
    const char* what;
    std::string path;
    std::chrono::milliseconds idle, overall;
    std::size_t cap;
  };
  const Case cases[] = {
      {"silent past the idle timeout", "/fonts/silent.ttf", 300ms, 60s, 16 << 20},
      {"dripping past the deadline", "/fonts/dripping.ttf", 30s, 500ms, 16 << 20},
      {"a body over the cap", "/fonts/large.ttf", 30s, 60s, font.bytes.size() + 1024},
  };
  for (const auto& test : cases) {
    logger = std::make_shared<testing::RecordingLogger>();
    auto configuration = URLSessionFontDownloader::defaultConfiguration();
    configuration.timeoutIntervalForRequest = test.idle;
    configuration.timeoutIntervalForResource = test.overall;
    configuration.maximumResponseBodySize = test.cap;

    const auto registered =
        registrar(configuration).downloadAndRegister({SdkFont{"Brand", {remote(test.path)}}}, {});

    EXPECT_TRUE(registered.empty()) << test.what;
    const auto logged = warnings();
    ASSERT_EQ(logged.size(), 1u) << test.what << ": " << ::testing::PrintToString(logged);
    EXPECT_EQ(logged.front().rfind("warning Failed to download remote font 'Brand': ", 0), 0u)
        << test.what << ": " << logged.front();
    EXPECT_TRUE(cached().empty()) << test.what << ": " << ::testing::PrintToString(cached());
  }
  EXPECT_FALSE(platform::ui::fontNameExists(font.postScriptName));
}

// The registrar's time limit, run when the test says so.
class HeldTimeLimit {
 public:
  RemoteFontRegistrar::Timer timer() {
    return [this](std::chrono::nanoseconds, std::function<void()> work) {
      const std::lock_guard lock(mutex_);
      work_ = std::move(work);
    };
  }
  void fire() {
    std::function<void()> work;
    {
      const std::lock_guard lock(mutex_);
      work = std::exchange(work_, nullptr);
    }
    if (work) work();
  }

 private:
  std::mutex mutex_;
  std::function<void()> work_;
};

// A source behind a slow TLS set-up is no stalled source: connecting has a
// limit of its own in the downloader's session, and the idle limit counts
// from the connection on. The idle limit is made a fifth of the set-up's
// time here, so that a session whose idle limit covered connecting fails
// the source whatever the load. The passing verdict has margins: the rest
// of the set-up has what the hold leaves of the connect limit (at least
// 2 s), and the answer on loopback a whole idle limit (0.8 s), ample on a
// loaded machine.
TEST_F(RemoteFontRegistrarTest, ASourceBehindASlowTLSSetUpIsRegistered) {
  constexpr std::chrono::milliseconds kHold = 4s;
  const auto font = uniqueFont();
  const kit::testing::SlowTLSServer slow(kHold, font.bytes, "font/ttf");
  auto configuration = URLSessionFontDownloader::defaultConfiguration();
  configuration.trustedCertificateAuthorityFile = slow.certificateFile();
  configuration.timeoutIntervalForRequest = kHold / 5;
  ASSERT_TRUE(configuration.timeoutIntervalForConnect.has_value());
  ASSERT_GE(*configuration.timeoutIntervalForConnect - kHold, 2s);
  const SdkFont declared{"Brand",
                         {{ResourceLocation::remote(slow.url("/brand.ttf")), FontFormat::ttf}}};
  HeldTimeLimit limit;

  const auto registered =
      registrar(configuration, limit.timer()).downloadAndRegister({declared}, {});

  EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{font.postScriptName, declared.source}}));
  EXPECT_TRUE(warnings().empty()) << ::testing::PrintToString(warnings());
}

// A first source that stalls, sending no answer, dripping its body a byte
// at a time far apart or never ending its TLS set-up, gives way to a good
// second one: the kit's own session, whose idle or connect limit ends the
// stall. The call's time limit is the test's: it runs only if the call
// still waits after twice the limit, far past the session's limits and
// short of how long a stall held the call without them, so no race of two
// real timers decides the verdict.
TEST_F(RemoteFontRegistrarTest, AStallingSourceGivesWayToTheNextInsideTheTimeLimit) {
  const auto font = uniqueFont();
  // Its TLS set-up never ends: the connect limit gives way.
  const kit::testing::SlowTLSServer neverConnects(std::nullopt, font.bytes, "font/ttf");
  service.script("GET", "/fonts/good.ttf", {fontAnswer(font.bytes)});
  // Far longer than a source may send nothing, and longer than the limit.
  sandbox::ScriptedResponse silent = fontAnswer(font.bytes);
  silent.delay = 30s;
  sandbox::ScriptedResponse dripping = fontAnswer(font.bytes);
  dripping.dripInterval = 20s;
  dripping.dripSize = 1;
  service.script("GET", "/fonts/silent.ttf", {silent});
  service.script("GET", "/fonts/dripping.ttf", {dripping});
  ASSERT_GT(20s, RemoteFontRegistrar::kTimeLimit);
  constexpr auto kLimitRunsAfter = 2 * RemoteFontRegistrar::kTimeLimit;
  ASSERT_LT(kLimitRunsAfter, silent.delay);

  auto configuration = URLSessionFontDownloader::defaultConfiguration();
  configuration.trustedCertificateAuthorityFile = neverConnects.certificateFile();
  // The session's own limits end each stall before the test's limit runs.
  ASSERT_TRUE(configuration.timeoutIntervalForConnect.has_value());
  ASSERT_LT(*configuration.timeoutIntervalForConnect, kLimitRunsAfter);
  ASSERT_LT(configuration.timeoutIntervalForRequest, kLimitRunsAfter);

  for (const auto& [what, first] :
       {std::pair{"silent", remote("/fonts/silent.ttf")},
        std::pair{"dripping", remote("/fonts/dripping.ttf")},
        std::pair{"never connecting",
                  FontSource{ResourceLocation::remote(neverConnects.url("/brand.ttf")),
                             FontFormat::ttf}}}) {
    logger = std::make_shared<testing::RecordingLogger>();
    std::filesystem::remove_all(cacheFolder());
    service.clearRequests();
    const SdkFont declared{"Brand", {first, remote("/fonts/good.ttf")}};
    HeldTimeLimit limit;
    // Runs the limit unless the call has ended first.
    std::jthread limitRunner([&](std::stop_token ended) {
      std::mutex mutex;
      std::condition_variable_any wake;
      std::unique_lock lock(mutex);
      wake.wait_for(lock, ended, kLimitRunsAfter, [] { return false; });
      if (!ended.stop_requested()) limit.fire();
    });

    const auto registered =
        registrar(configuration, limit.timer()).downloadAndRegister({declared}, {});
    limitRunner.request_stop();
    limitRunner.join();

    EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{font.postScriptName, declared.source}}))
        << what;
    EXPECT_EQ(service.requests("/fonts/good.ttf").size(), 1u) << what;
    const auto logged = warnings();
    ASSERT_EQ(logged.size(), 1u) << what << ": " << ::testing::PrintToString(logged);
    EXPECT_EQ(logged.front().rfind("warning Failed to download remote font 'Brand': ", 0), 0u)
        << what << ": " << logged.front();
  }
}

TEST_F(RemoteFontRegistrarTest, TheFontsOwnNameDecidesWhatIsReported) {
  // Without a PostScript name the declared name stands, and only counts
  // when a font of that name resolves once registered.
  const auto namedAsDeclared = uniqueFont(false);
  const auto namedOtherwise = uniqueFont(false);
  service.script("GET", "/fonts/as-declared.ttf", {fontAnswer(namedAsDeclared.bytes)});
  service.script("GET", "/fonts/otherwise.ttf", {fontAnswer(namedOtherwise.bytes)});

  const SdkFont asDeclared{namedAsDeclared.family, {remote("/fonts/as-declared.ttf")}};
  EXPECT_EQ(registrar().downloadAndRegister({asDeclared}, {}), std::vector<SdkFont>{asDeclared});

  const auto otherwise =
      registrar().downloadAndRegister({SdkFont{"Brand", {remote("/fonts/otherwise.ttf")}}}, {});
  EXPECT_TRUE(otherwise.empty());
  EXPECT_EQ(logger->count("warning Failed to register remote font 'unknown': no font of the "
                          "name 'Brand' after registration"),
            1u)
      << ::testing::PrintToString(warnings());
}

// A cache folder that another user made or may write to, a link or a file
// in its place, a folder that cannot be made and one the font cannot be
// written to are not used: what they hold is never registered, nothing is
// written to them, and the font is downloaded and registered without the
// cache; the cause is named in one warning.
TEST_F(RemoteFontRegistrarTest, ACacheFolderThatIsNotPrivateToTheUserIsNotUsed) {
  const auto planted = uniqueFont();
  const std::string path = "/fonts/brand.ttf";
  const auto plantedName =
      registrar().cacheFile(address(path), FontFormat::ttf).filename();  // makes the folder
  std::filesystem::remove_all(cacheFolder());
  const auto plantIn = [&](const std::filesystem::path& folder, mode_t mode) {
    std::filesystem::create_directories(folder);
    kit::testing::writeFontFile(folder / plantedName, {planted.bytes.begin(), planted.bytes.end()});
    ::chmod(folder.c_str(), mode);
  };
  kit::testing::TemporaryDirectory elsewhere;

  const std::string othersWrite =
      "warning Remote fonts are not cached: others may write to the folder; they are downloaded "
      "every time";
  const std::string anotherUser =
      "warning Remote fonts are not cached: the folder belongs to another user; they are "
      "downloaded every time";
  const auto notCached = [](const std::string& why) {
    return "warning Remote fonts are not cached: " + why + "; they are downloaded every time";
  };

  struct Case {
    const char* what;
    std::function<bool()> make;  // false: the case cannot be made here
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"a folder anyone may write to",
       [&] {
         plantIn(cacheFolder(), 0777);
         return true;
       },
       {othersWrite}},
      {"a folder its group may write to",
       [&] {
         plantIn(cacheFolder(), 0770);
         return true;
       },
       {othersWrite}},
      {"a link to a private folder",
       [&] {
         plantIn(elsewhere.path() / "fonts", 0700);
         std::filesystem::create_directory_symlink(elsewhere.path() / "fonts", cacheFolder());
         return true;
       },
       {notCached("the folder is a link")}},
      {"a folder of another user",
       [&] {
         plantIn(cacheFolder(), 0700);
         return kit::testing::giveAway(cacheFolder());  // root only
       },
       {anotherUser}},
      {"a file in place of the folder",
       [&] {
         kit::testing::writeFontFile(cacheFolder(), {1, 2, 3});
         return true;
       },
       {notCached("something other than a folder is in its place")}},
      {"a folder that cannot be made",
       [&] {
         kit::testing::writeFontFile(elsewhere.path() / "file", {1, 2, 3});
         fileManager =
             std::make_shared<platform::FileManager>(elsewhere.path() / "file" / "caches");
         return true;
       },
       {notCached("the folder cannot be made: Not a directory")}},
      {"a folder the font cannot be written to",
       [&] {
         // A folder that is not empty in the font file's place.
         std::filesystem::create_directories(cacheFolder() / plantedName / "inside");
         return ::chmod(cacheFolder().c_str(), 0700) == 0;
       },
       {notCached("the font cannot be written to the folder (Is a directory)")}},
  };
  const auto ownCaches = fileManager;
  kit::testing::NotMadeWithoutRoot notMade;
  for (const auto& test : cases) {
    std::filesystem::remove_all(cacheFolder());
    std::filesystem::remove_all(elsewhere.path() / "fonts");
    std::filesystem::remove_all(elsewhere.path() / "file");
    fileManager = ownCaches;
    if (!test.make()) {
      notMade.add(test.what);
      continue;
    }
    const auto font = uniqueFont();
    service.script("GET", path, {fontAnswer(font.bytes)});
    logger = std::make_shared<testing::RecordingLogger>();

    const auto registered = registrar().downloadAndRegister({SdkFont{"Brand", {remote(path)}}}, {});

    EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{font.postScriptName, {remote(path)}}}))
        << test.what;
    EXPECT_FALSE(platform::ui::fontNameExists(planted.postScriptName)) << test.what;
    EXPECT_EQ(warnings(), test.warnings) << test.what;
    if (std::filesystem::is_directory(cacheFolder())) {
      EXPECT_EQ(cached(), std::vector<std::filesystem::path>{plantedName})
          << test.what << ": nothing written";
    }
  }
  // A later run with a private folder caches the font again.
  fileManager = ownCaches;
  std::filesystem::remove_all(cacheFolder());
  EXPECT_EQ(registrar().downloadAndRegister({SdkFont{"Brand", {remote(path)}}}, {}).size(), 1u);
  EXPECT_EQ(cached(), std::vector<std::filesystem::path>{plantedName});
  if (notMade) GTEST_SKIP() << notMade;
}

// A folder an earlier version made under the usual umask (0755), which the
// kit makes private, may hold files others put there before: only a file of
// this user that no one else may write to is taken from it. Any other is
// neither registered nor reported; the font is downloaded and replaces it.
TEST_F(RemoteFontRegistrarTest, ACachedFileIsTakenOnlyWhenItIsTheUsersAndNoOneElseMayWriteIt) {
  const std::string path = "/fonts/brand.ttf";
  const auto file = registrar().cacheFile(address(path), FontFormat::ttf);
  struct Case {
    const char* what;
    mode_t mode;
    bool givenAway;  // to another user, which only root can do
    bool taken;
  };
  const Case cases[] = {
      {"a file of the user that others may read", 0644, false, true},
      {"a file anyone may write to", 0666, false, false},
      {"a file its group may write to", 0664, false, false},
      {"a file others but its group may write to", 0646, false, false},
      {"a file of another user, as an earlier folder let them leave", 0644, true, false},
      {"a file of another user anyone may write to", 0666, true, false},
  };
  kit::testing::NotMadeWithoutRoot notMade;
  for (const auto& test : cases) {
    std::filesystem::remove_all(cacheFolder());
    std::filesystem::create_directories(cacheFolder());
    ASSERT_EQ(::chmod(cacheFolder().c_str(), 0755), 0);
    const auto planted = uniqueFont();
    kit::testing::writeFontFile(file, {planted.bytes.begin(), planted.bytes.end()});
    ASSERT_EQ(::chmod(file.c_str(), test.mode), 0);
    if (test.givenAway && !kit::testing::giveAway(file)) {
      notMade.add(test.what);
      continue;
    }
    const auto font = uniqueFont();
    service.script("GET", path, {fontAnswer(font.bytes)});
    service.clearRequests();
    logger = std::make_shared<testing::RecordingLogger>();
    const SdkFont declared{"Brand", {remote(path)}};

    const auto registered = registrar().downloadAndRegister({declared}, {});

    const auto& expected = test.taken ? planted : font;
    EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{expected.postScriptName, declared.source}}))
        << test.what;
    EXPECT_EQ(platform::ui::fontNameExists(planted.postScriptName), test.taken) << test.what;
    EXPECT_EQ(service.requests(path).size(), test.taken ? 0u : 1u) << test.what;
    const auto bytes = kit::testing::readFontFile(file);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected.bytes) << test.what;
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0) << test.what;
    EXPECT_EQ(status.st_uid, ::geteuid()) << test.what;
    EXPECT_EQ(status.st_mode & 022, 0u) << test.what;
    EXPECT_TRUE(warnings().empty()) << test.what << ": " << ::testing::PrintToString(warnings());
  }
  if (notMade) GTEST_SKIP() << notMade;
}

// Runs back to back, each the whole call the start-up makes with a
// registrar of its own: against a cache folder an earlier version made
// under the usual umask, one the kit may not use, and one that a cache
// cleaner empties, removes or moves away between runs. The font is fetched
// once when the folder stays and can be made private; however often it is
// fetched and whatever became of the folder or the file, it is registered
// once, and the process holds no more descriptors and fontconfig no more
// fonts run after run.
TEST_F(RemoteFontRegistrarTest, RunsAgainstAnEarlierVersionsCacheFolderFetchOnceAndHoldNoMore) {
  const auto applicationFonts = [] {
    const FcFontSet* application = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    return application != nullptr ? application->nfont : 0;
  };
  constexpr int kRuns = 300;
  const auto everyRun = [](const std::string& warning) {
    return std::vector<std::string>(kRuns, warning);
  };
  const std::string path = "/fonts/runs.ttf";
  const auto file = registrar().cacheFile(address(path), FontFormat::ttf);
  kit::testing::TemporaryDirectory elsewhere;

  struct Case {
    const char* what;
    std::function<bool()> make;            // false: the case cannot be made here
    std::function<void(int run)> between;  // empty: nothing
    std::size_t downloads;
    mode_t mode;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"a folder others may read, as a umask of 022 made it",
       [&] {
         return ::mkdir(cacheFolder().c_str(), 0755) == 0 &&
                ::chmod(cacheFolder().c_str(), 0755) == 0;
       },
       {},
       1,
       0700,
       {}},
      {"a folder others may write to, which is not tightened",
       [&] {
         return ::mkdir(cacheFolder().c_str(), 0777) == 0 &&
                ::chmod(cacheFolder().c_str(), 0777) == 0;
       },
       {},
       kRuns,
       0777,
       everyRun("warning Remote fonts are not cached: others may write to the folder; they are "
                "downloaded every time")},
      {"a folder of another user",
       [&] {
         return ::mkdir(cacheFolder().c_str(), 0700) == 0 &&
                kit::testing::giveAway(cacheFolder());  // root only
       },
       {},
       kRuns,
       0700,
       everyRun("warning Remote fonts are not cached: the folder belongs to another user; they "
                "are downloaded every time")},
      {"a link in the folder's place",
       [&] {
         std::filesystem::create_directories(elsewhere.path() / "fonts");
         std::filesystem::create_directory_symlink(elsewhere.path() / "fonts", cacheFolder());
         return ::chmod((elsewhere.path() / "fonts").c_str(), 0700) == 0;
       },
       {},
       kRuns,
       0700,
       everyRun("warning Remote fonts are not cached: the folder is a link; they are downloaded "
                "every time")},
      {"the folder removed before each run",
       [] { return true; },
       [&](int) { std::filesystem::remove_all(cacheFolder()); },
       kRuns,
       0700,
       {}},
      {"the folder moved away before each run",
       [] { return true; },
       [&](int run) {
         std::filesystem::rename(cacheFolder(),
                                 elsewhere.path() / ("moved-" + std::to_string(run)));
       },
       kRuns,
       0700,
       {}},
      {"the font file removed before each run",
       [] { return true; },
       [&](int) { std::filesystem::remove(file); },
       kRuns,
       0700,
       {}},
  };
  kit::testing::NotMadeWithoutRoot notMade;
  for (const auto& test : cases) {
    std::filesystem::remove_all(cacheFolder());
    if (!test.make()) {
      notMade.add(test.what);
      continue;
    }
    const auto font = uniqueFont();
    service.script("GET", path, {fontAnswer(font.bytes)});
    service.clearRequests();
    logger = std::make_shared<testing::RecordingLogger>();
    const SdkFont declared{"Brand", {remote(path)}};
    const std::vector<SdkFont> expected{SdkFont{font.postScriptName, declared.source}};
    const auto fontsBefore = applicationFonts();
    ASSERT_EQ(registrar().downloadAndRegister({declared}, {}), expected) << test.what;
    const auto fonts = applicationFonts();
    const auto open = keptDescriptors();

    for (int run = 1; run < kRuns; ++run) {
      if (test.between) test.between(run);
      ASSERT_EQ(registrar().downloadAndRegister({declared}, {}), expected)
          << test.what << ": run " << run;
    }

    EXPECT_EQ(service.requests(path).size(), test.downloads) << test.what;
    EXPECT_EQ(fonts, fontsBefore + 1) << test.what;
    EXPECT_EQ(applicationFonts(), fonts) << test.what;
    EXPECT_LE(keptDescriptors().size(), open.size())
        << test.what << ": " << ::testing::PrintToString(keptDescriptors()) << " after "
        << ::testing::PrintToString(open);
    EXPECT_EQ(warnings(), test.warnings) << test.what;
    struct stat status {};
    ASSERT_EQ(::stat(cacheFolder().c_str(), &status), 0) << test.what;
    EXPECT_EQ(status.st_mode & 07777, test.mode) << test.what;
  }
  if (notMade) GTEST_SKIP() << notMade;
}

// What stands in the cache in place of a font file is passed over without
// holding the caller: the font is downloaded, registered and cached.
TEST_F(RemoteFontRegistrarTest, ACacheFileThatIsNoRegularFileIsPassedOverWithoutWaiting) {
  const auto planted = uniqueFont();
  const std::string path = "/fonts/brand.ttf";
  const auto file = registrar().cacheFile(address(path), FontFormat::ttf);
  kit::testing::TemporaryDirectory elsewhere;
  kit::testing::writeFontFile(elsewhere.path() / "planted.ttf",
                              {planted.bytes.begin(), planted.bytes.end()});

  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a link to a font elsewhere",
       [&] { std::filesystem::create_symlink(elsewhere.path() / "planted.ttf", file); }},
      {"a folder", [&] { std::filesystem::create_directories(file / "inside"); }},
  };
  for (const auto& [what, make] : cases) {
    std::filesystem::remove_all(file);
    make();
    const auto font = uniqueFont();
    service.script("GET", path, {fontAnswer(font.bytes)});
    std::atomic<bool> done = false;
    std::vector<SdkFont> registered;
    std::jthread startUp([&] {
      registered = registrar().downloadAndRegister({SdkFont{"Brand", {remote(path)}}}, {});
      done = true;
    });

    const bool returned = platform::MainQueue::runUntil([&] { return done.load(); }, 20s);
    EXPECT_TRUE(returned) << what << ": still waiting on the cache file";
    if (!returned) {
      // Free a reader that waits for a writer, so that the test ends.
      const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
      platform::MainQueue::runUntil([&] { return done.load(); }, 20s);
    }
    startUp.join();
    EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{font.postScriptName, {remote(path)}}}))
        << what;
    EXPECT_FALSE(platform::ui::fontNameExists(planted.postScriptName)) << what;
  }
}

// Only what the theme declares for a source is taken: a WOFF 1.0 file (no
// format a theme can declare), a WOFF2 file for a plain font or the other
// way round, and a WOFF2 file that would unpack to many times its size are
// refused without being unpacked or cached.
TEST_F(RemoteFontRegistrarTest, OnlyADeclaredFormatThatUnpacksToWhatAFontCanBeIsTaken) {
  const auto good = uniqueFont();
  service.script("GET", "/fonts/good.ttf", {fontAnswer(good.bytes)});
  const auto refused = uniqueFont();
  const std::vector<std::uint8_t> bytes(refused.bytes.begin(), refused.bytes.end());
  const auto serve = [&](const std::string& path, const std::vector<std::uint8_t>& body) {
    service.script("GET", path, {fontAnswer(std::string(body.begin(), body.end()))});
    return path;
  };
  const std::uint32_t bomb = 64 << 20;

  struct Case {
    const char* what;
    FontSource first;
  };
  const Case cases[] = {
      {"a WOFF 1.0 font declared TrueType",
       remote(serve("/fonts/a.ttf", kit::testing::woffOf(bytes)))},
      {"a WOFF 1.0 font declared WOFF2",
       remote(serve("/fonts/b.woff2", kit::testing::woffOf(bytes)), FontFormat::woff2)},
      {"a WOFF 1.0 packing bomb declared WOFF2",
       remote(serve("/fonts/c.woff2", kit::testing::woffOf(bytes, bomb)), FontFormat::woff2)},
      {"a WOFF2 font declared OpenType",
       remote(serve("/fonts/d.otf", kit::testing::woff2Of(bytes)), FontFormat::otf)},
      {"a TrueType font declared WOFF2", remote(serve("/fonts/e.woff2", bytes), FontFormat::woff2)},
      {"a WOFF2 packing bomb declared WOFF2",
       remote(serve("/fonts/f.woff2", kit::testing::woff2Of(bytes, 8 << 20)), FontFormat::woff2)},
  };
  for (const auto& test : cases) {
    logger = std::make_shared<testing::RecordingLogger>();
    std::filesystem::remove_all(cacheFolder());
    const SdkFont declared{"Brand", {test.first, remote("/fonts/good.ttf")}};

    const auto registered = registrar().downloadAndRegister({declared}, {});

    EXPECT_EQ(registered, (std::vector<SdkFont>{SdkFont{good.postScriptName, declared.source}}))
        << test.what;
    EXPECT_EQ(warnings(), std::vector<std::string>{"warning Failed to create font from downloaded "
                                                   "data for 'Brand'"})
        << test.what;
    EXPECT_EQ(cached().size(), 1u) << test.what << ": " << ::testing::PrintToString(cached());
  }
  EXPECT_FALSE(platform::ui::fontNameExists(refused.postScriptName));
}

// Every record of the registrar names the operation the start-up called and
// shows no secret of an address.
TEST_F(RemoteFontRegistrarTest, EveryRecordNamesDownloadAndRegisterAndNoSecretOfTheAddress) {
  const auto unnamed = uniqueFont(false);
  const auto font = uniqueFont();
  const std::vector<std::uint8_t> bytes(font.bytes.begin(), font.bytes.end());
  service.script("GET", "/fonts/missing.ttf", {{404, "no such font"}});
  service.script("GET", "/fonts/page.ttf", {{200, "<html></html>"}});
  const auto wrapped = kit::testing::woffOf(bytes);
  service.script("GET", "/fonts/wrapped.ttf",
                 {fontAnswer(std::string(wrapped.begin(), wrapped.end()))});
  service.script("GET", "/fonts/unnamed.ttf", {fontAnswer(unnamed.bytes)});
  const auto secretAddress = [&](const std::string& path) {
    const auto base = service.baseURL();
    return "http://user:SECRET@" + base.substr(base.find("://") + 3) + path + "?token=SECRET";
  };
  const std::string paths[] = {"/fonts/missing.ttf", "/fonts/page.ttf", "/fonts/wrapped.ttf",
                               "/fonts/unnamed.ttf"};
  std::vector<FontSource> sources = {
      {ResourceLocation::remote("http://user:SECRET@127.0.0.1:9/fonts/a.ttf?token=SECRET"),
       FontFormat::ttf}};
  for (const auto& path : paths)
    sources.push_back({ResourceLocation::remote(secretAddress(path)), FontFormat::ttf});

  EXPECT_TRUE(registrar().downloadAndRegister({SdkFont{"Brand", sources}}, {}).empty());

  const auto records = warnings();
  const auto functions = logger->functions();
  ASSERT_EQ(records.size(), std::size(paths) + 1) << ::testing::PrintToString(records);
  for (std::size_t index = 0; index < records.size(); ++index) {
    EXPECT_EQ(records[index].find("SECRET"), std::string::npos) << records[index];
    EXPECT_EQ(records[index].find("user"), std::string::npos) << records[index];
    EXPECT_NE(functions[index].find("downloadAndRegister("), std::string::npos)
        << records[index] << ": " << functions[index];
  }
}

TEST_F(RemoteFontRegistrarTest, TheFirstFontAloneIsLookedAtEvenWhenItFails) {
  const auto font = uniqueFont();
  service.script("GET", "/fonts/good.ttf", {fontAnswer(font.bytes)});
  service.script("GET", "/fonts/missing.ttf", {{404, ""}});

  const auto registered =
      registrar().downloadAndRegister({SdkFont{"First", {remote("/fonts/missing.ttf")}},
                                       SdkFont{"Second", {remote("/fonts/good.ttf")}}},
                                      {});

  EXPECT_TRUE(registered.empty());
  EXPECT_TRUE(service.requests("/fonts/good.ttf").empty());
  EXPECT_TRUE(registrar().downloadAndRegister({}, {}).empty());
}

TEST_F(RemoteFontRegistrarTest, AStopEndsTheCallWithNothingAndNoWarning) {
  const auto font = uniqueFont();
  sandbox::ScriptedResponse silent = fontAnswer(font.bytes);
  silent.delay = 60s;
  service.script("GET", "/fonts/silent.ttf", {silent});
  std::stop_source stop;
  service.setObserver([&](const sandbox::RecordedRequest&, const sandbox::ScriptedResponse&) {
    stop.request_stop();
  });
  const SdkFont declared{"Brand", {remote("/fonts/silent.ttf"), remote("/fonts/silent.ttf")}};

  EXPECT_TRUE(registrar().downloadAndRegister({declared}, stop.get_token()).empty());
  EXPECT_EQ(service.requests("/fonts/silent.ttf").size(), 1u) << "no source after the stop";
  EXPECT_TRUE(warnings().empty()) << ::testing::PrintToString(warnings());
}

// Off the main thread, as the start-up calls it: registration hops to the
// main queue, which the test's thread runs.
TEST_F(RemoteFontRegistrarTest, OffTheMainThreadRegistrationRunsOnTheMainQueue) {
  const auto font = uniqueFont();
  service.script("GET", "/fonts/brand.ttf", {fontAnswer(font.bytes)});
  std::atomic<bool> done = false;
  std::vector<SdkFont> registered;
  std::jthread startUp([&] {
    registered =
        registrar().downloadAndRegister({SdkFont{"Brand", {remote("/fonts/brand.ttf")}}}, {});
    done = true;
  });
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return done.load(); }, 20s));
  startUp.join();
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered.front().name, font.postScriptName);
}

TEST_F(RemoteFontRegistrarTest, ACacheFileIsNamedByTheAddressDigestAndTheFormat) {
  const std::string url = "https://fonts.example.com/a/../b?c=d#e";
  const auto digest = hexOf(platform::crypto::sha256(platform::Data::fromString(url)));
  ASSERT_EQ(digest.size(), 64u);
  const std::pair<FontFormat, const char*> formats[] = {
      {FontFormat::ttf, "ttf"}, {FontFormat::otf, "otf"}, {FontFormat::woff2, "ttf"}};
  for (const auto& [format, extension] : formats) {
    EXPECT_EQ(registrar().cacheFile(url, format), cacheFolder() / (digest + "." + extension));
  }
  const RemoteFontRegistrar withoutCaches(nullptr, logger,
                                          std::make_shared<platform::FileManager>(std::nullopt));
  EXPECT_EQ(withoutCaches.fallbackCacheDirectory(),
            std::filesystem::temp_directory_path() / "corvane_remote_fonts");
  EXPECT_EQ(withoutCaches.cacheFile(url, FontFormat::otf),
            withoutCaches.fallbackCacheDirectory() / (digest + ".otf"));
}

}  // namespace
}  // namespace core
