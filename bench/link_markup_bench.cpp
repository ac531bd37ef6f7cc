// Parsing link markup against the raw library finding the same tag pairs:
// GLib's GRegex with the markup's pattern, compiled with its optimisation
// (JIT), finding every match and reading its groups' places. Two texts: a
// body text of about 2 KB with three links, and one near the parser's
// length limit with a thousand. The parse also checks the text, makes the
// URLs and builds the attributed string, which the matching alone does not.
// Goal: the body text parsed in under 20 microseconds, a small share of a
// frame; the matching alone shows how much of that an engine's part is.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>

#include "Core/ui/components/link_markup_parser.h"

namespace {

constexpr const char* kPattern = R"re(<(\w+)\s+href="([^"]*)">(.*?)</\1>)re";

const std::string kSentence =
    "We use the photos and the video you take only to check that you are who you say you "
    "are, and we keep them no longer than the law asks of us. ";

// Sentences as a translated consent text has them, a link in three of them.
std::string bodyText() {
  std::string text;
  const char* links[] = {
      R"(Read our <link href="https://example.com/privacy">privacy notice</link>. )",
      R"(See the <link href="https://example.com/terms">terms of service</link> too. )",
      R"(Questions? <link href="https://example.com/help">Ask us</link>. )"};
  int next = 0;
  while (text.size() < 2048) {
    text += kSentence;
    if (next < 3 && text.size() > 400u * static_cast<unsigned>(next + 1)) text += links[next++];
  }
  return text;
}

// A sentence and a link, a thousand times: about 60 KB.
std::string longText() {
  std::string text;
  for (int i = 0; i < 1000; ++i)
    text += "Read <link href=\"https://example.com/p/" + std::to_string(i) + "\">page " +
            std::to_string(i) + "</link> now. ";
  return text;
}

std::string textOf(const benchmark::State& state) {
  return state.range(0) == 0 ? bodyText() : longText();
}

std::size_t linksOf(const benchmark::State& state) {
  return state.range(0) == 0 ? 3 : 1000;
}

void BM_ParseLinkMarkup(benchmark::State& state) {
  const std::string text = textOf(state);
  for (auto _ : state) {
    auto result = core::LinkMarkupParser::parse(text);
    if (!result || result->links.size() != linksOf(state)) state.SkipWithError("links missing");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLinkMarkup)->ArgName("long")->Arg(0)->Arg(1);

void BM_GRegexOptimizedAllMatches(benchmark::State& state) {
  const std::string text = textOf(state);
  GRegex* regex = g_regex_new(kPattern, G_REGEX_OPTIMIZE, G_REGEX_MATCH_NEWLINE_ANY, nullptr);
  for (auto _ : state) {
    GMatchInfo* info = nullptr;
    std::size_t found = 0;
    if (g_regex_match_full(regex, text.c_str(), static_cast<gssize>(text.size()), 0,
                           static_cast<GRegexMatchFlags>(0), &info, nullptr)) {
      do {
        for (int group = 0; group <= 3; ++group) {
          gint start = 0;
          gint end = 0;
          g_match_info_fetch_pos(info, group, &start, &end);
          benchmark::DoNotOptimize(start + end);
        }
        ++found;
      } while (g_match_info_next(info, nullptr));
    }
    g_match_info_free(info);
    if (found != linksOf(state)) state.SkipWithError("matches missing");
  }
  g_regex_unref(regex);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GRegexOptimizedAllMatches)->ArgName("long")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
