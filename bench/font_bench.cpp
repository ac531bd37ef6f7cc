// A theme font through the kit's registrar against the libraries doing the
// same work by hand, on the main thread, with the font (a 250 KB TrueType
// file) served by the local service:
//
// - Download: `downloadAndRegister` (fetch, read the face, write the cache
//   file atomically, register the font, refresh the font map, check the name)
//   against plain libcurl on one reused handle into memory,
//   `FT_New_Memory_Face`, the file written, `FcConfigAppFontAddFile`, the
//   Pango font map's refresh and a fontconfig listing of the PostScript name.
//   Goal: at most 1.3 times the plain work.
// - Cached: `downloadAndRegister` with the cache file in place against the
//   file read whole and the last four steps. Goal: at most 1.2 times.
//
// Each benchmark runs the kit and the plain work in turn, iteration after
// iteration (which goes first alternates), so that the machine's other load
// weighs on both alike, and reports the medians of both and their ratio.
// Fontconfig's application fonts are cleared before each of them (untimed),
// so that every one registers into the same set.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangofc-fontmap.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/analytics/logging.h"
#include "Core/ui/fonts/remote_font_registrar.h"
#include "Core/ui/fonts/url_session_font_downloader.h"
#include "bench/in_turns.h"
#include "bench/samples.h"
#include "platform/ui/text/internal/pango_text.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_fonts.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace {

const std::string kPostScriptName = "KitBenchMono-Oblique";

class Served {
 public:
  Served() {
    const auto bytes =
        kit::testing::renamedFont(kit::testing::readFontFile(kit::testing::kSmallDejaVuFontFile),
                                  "Kit Bench Mono", kPostScriptName);
    sandbox::ScriptedResponse font(200, std::string(bytes.begin(), bytes.end()));
    font.contentType = "font/ttf";
    service_.script("GET", "/fonts/brand.ttf", {font});
    service_.setRecordingLimit(1);
    service_.start();
    url_ = service_.baseURL() + "/fonts/brand.ttf";
  }
  const std::string& url() const { return url_; }

 private:
  sandbox::SandboxService service_;
  std::string url_;
};

const Served& served() {
  static const Served once;
  return once;
}

class QuietLogger final : public core::Logging {
 public:
  void log(Level, std::exception_ptr, core::LogMessageProducer, core::UntypedMap,
           core::SourceLocation) const override {}
};

void clearApplicationFonts() {
  FcConfigAppFontClear(nullptr);
  platform::ui::internal::reloadFonts();
}

class Kit {
 public:
  Kit()
      : registrar_(std::make_shared<core::URLSessionFontDownloader>(),
                   std::make_shared<QuietLogger>(),
                   std::make_shared<platform::FileManager>(caches_.path())),
        font_{"Brand",
              {{portica::ResourceLocation::remote(served().url()), portica::FontFormat::ttf}}},
        cacheFile_(registrar_.cacheFile(served().url(), portica::FontFormat::ttf)) {}

  bool run() { return registrar_.downloadAndRegister({font_}, {}).size() == 1; }
  void forgetCache() { std::filesystem::remove(cacheFile_); }

 private:
  kit::testing::TemporaryDirectory caches_;
  core::RemoteFontRegistrar registrar_;
  portica::SdkFont font_;
  std::filesystem::path cacheFile_;
};

std::size_t appendTo(char* data, std::size_t size, std::size_t count, void* bytes) {
  static_cast<std::string*>(bytes)->append(data, size * count);
  return size * count;
}

// The same steps as the kit, each done the cheapest way the libraries
// offer: the body kept in memory, the face read from memory, the file read
// whole with one call.
class Plain {
 public:
  Plain() : file_(folder_.path() / "font.ttf") {
    FT_Init_FreeType(&library_);
    curl_ = curl_easy_init();
    curl_easy_setopt(curl_, CURLOPT_URL, served().url().c_str());
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &body_);
  }
  ~Plain() {
    curl_easy_cleanup(curl_);
    FT_Done_FreeType(library_);
  }

  bool download() {
    body_.clear();
    if (curl_easy_perform(curl_) != CURLE_OK) return false;
    const auto name = postScriptName(body_);
    if (!name) return false;
    std::FILE* out = std::fopen(file_.c_str(), "wb");
    const bool written = std::fwrite(body_.data(), 1, body_.size(), out) == body_.size();
    std::fclose(out);
    return written && registerAndFind(*name);
  }

  bool registerFile() {
    std::string bytes;
    std::FILE* in = std::fopen(file_.c_str(), "rb");
    if (!in) return false;
    std::fseek(in, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(in)));
    std::fseek(in, 0, SEEK_SET);
    const bool read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    const auto name = read ? postScriptName(bytes) : std::nullopt;
    return name && registerAndFind(*name);
  }

 private:
  std::optional<std::string> postScriptName(const std::string& bytes) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
      return std::nullopt;
    std::string name = FT_Get_Postscript_Name(face);
    FT_Done_Face(face);
    return name;
  }

  bool registerAndFind(const std::string& name) {
    const auto* path = reinterpret_cast<const FcChar8*>(file_.c_str());
    if (!FcConfigAppFontAddFile(nullptr, path)) return false;
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(platform::ui::internal::fontMap()));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
  }

  kit::testing::TemporaryDirectory folder_;
  std::filesystem::path file_;
  std::string body_;
  FT_Library library_ = nullptr;
  CURL* curl_ = nullptr;
};

using Clock = std::chrono::steady_clock;

// `kit` and `plain` in turn, each after `prepare` (untimed).
void kitAgainstPlain(benchmark::State& state, const std::function<void()>& prepare,
                     const std::function<bool()>& kit, const std::function<bool()>& plain) {
  std::vector<Clock::duration> ours, theirs;
  const auto timed = [&](const std::function<bool()>& work, std::vector<Clock::duration>& into) {
    prepare();
    const auto start = Clock::now();
    const bool done = work();
    into.push_back(Clock::now() - start);
    if (!done) state.SkipWithError("not registered");
  };
  for (auto _ : state) {
    bench::timeInTurn<bench::Untimed>(
        ours.size(), [&] { timed(kit, ours); }, [&] { timed(plain, theirs); });
  }
  if (ours.empty()) return;
  bench::reportPair(state, "kit_us", bench::microseconds(bench::median(ours)), "plain_us",
                    bench::microseconds(bench::median(theirs)));
}

void BM_DownloadAndRegisterKitAgainstPlain(benchmark::State& state) {
  Kit kit;
  Plain plain;
  kitAgainstPlain(
      state,
      [&] {
        kit.forgetCache();
        clearApplicationFonts();
      },
      [&] { return kit.run(); }, [&] { return plain.download(); });
}

void BM_FromCacheKitAgainstPlain(benchmark::State& state) {
  Kit kit;
  Plain plain;
  kit.run();
  plain.download();
  kitAgainstPlain(
      state, clearApplicationFonts, [&] { return kit.run(); },
      [&] { return plain.registerFile(); });
}

BENCHMARK(BM_DownloadAndRegisterKitAgainstPlain)->UseRealTime()->MinTime(4);
BENCHMARK(BM_FromCacheKitAgainstPlain)->UseRealTime()->MinTime(4);

}  // namespace

BENCHMARK_MAIN();
