// Parsing a body text of about 2 KB with three links, against the raw
// library doing the matching alone: GLib's GRegex with the same pattern and
// flags finding every match of the same text and reading its groups' places.
// Goal: the parse at most 1.5 times the matching alone.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <string>

#include "Core/ui/link_markup_parser.h"
#include "platform/text/regular_expression.h"

namespace {

constexpr const char* kPattern = R"re(<(\w+)\s+href="([^"]*)">(.*?)</\1>)re";

// Sentences as a translated consent text has them, a link in three of them.
std::string bodyText() {
  const std::string sentence =
      "We use the photos and the video you take only to check that you are who you say you "
      "are, and we keep them no longer than the law asks of us. ";
  std::string text;
  const char* links[] = {
      R"(Read our <link href="https://example.com/privacy">privacy notice</link>. )",
      R"(See the <link href="https://example.com/terms">terms of service</link> too. )",
      R"(Questions? <link href="https://example.com/help">Ask us</link>. )"};
  int next = 0;
  while (text.size() < 2048) {
    text += sentence;
    if (next < 3 && text.size() > 400u * static_cast<unsigned>(next + 1)) text += links[next++];
  }
  return text;
}

void BM_ParseLinkMarkup(benchmark::State& state) {
  const std::string text = bodyText();
  for (auto _ : state) {
    auto result = core::LinkMarkupParser::parse(text);
    if (!result || result->links.size() != 3) state.SkipWithError("expected three links");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLinkMarkup);

// The layer's matching alone: what the parse adds to it is the rest.
void BM_RegularExpressionMatches(benchmark::State& state) {
  const std::string text = bodyText();
  const auto expression = platform::RegularExpression::make(kPattern);
  for (auto _ : state) {
    auto matches = expression->matches(text);
    if (matches.size() != 3) state.SkipWithError("expected three matches");
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RegularExpressionMatches);

void BM_GRegexAllMatches(benchmark::State& state) {
  const std::string text = bodyText();
  GRegex* regex =
      g_regex_new(kPattern, static_cast<GRegexCompileFlags>(0), G_REGEX_MATCH_NEWLINE_ANY, nullptr);
  for (auto _ : state) {
    GMatchInfo* info = nullptr;
    int found = 0;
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
    if (found != 3) state.SkipWithError("expected three matches");
  }
  g_regex_unref(regex);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GRegexAllMatches);

}  // namespace

BENCHMARK_MAIN();
