// Link markup in translated texts: which tag pairs become links, what stays
// verbatim, and when a text has no result at all.

#include "Core/ui/link_markup_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/row_name.h"

namespace core {
namespace {

// A run as (text, link address); "" for no link.
using Runs = std::vector<std::pair<std::string, std::string>>;
using Links = std::vector<std::pair<std::string, std::string>>;

struct ParseCase {
  std::string name;
  std::string text;
  // None: no result.
  std::optional<Runs> runs;
  Links links = {};
};

Runs runsOf(const platform::AttributedString& string) {
  Runs runs;
  for (const auto& run : string.runs())
    runs.emplace_back(run.text, run.link ? run.link->absoluteString() : "");
  return runs;
}

class LinkMarkupParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LinkMarkupParserTest, Parses) {
  const auto& row = GetParam();
  const auto result = LinkMarkupParser::parse(row.text);
  ASSERT_EQ(result.has_value(), row.runs.has_value());
  if (!result) return;
  EXPECT_EQ(runsOf(result->attributedString), *row.runs);
  Links links;
  for (const auto& link : result->links) links.emplace_back(link.label, link.url.absoluteString());
  EXPECT_EQ(links, row.links);
}

const std::string kA = "https://a.example/terms";
const std::string kB = "https://b.example/";

std::string link(const std::string& address, const std::string& label,
                 const std::string& tag = "link") {
  return "<" + tag + " href=\"" + address + "\">" + label + "</" + tag + ">";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkMarkupParserTest,
    ::testing::Values(
        ParseCase{"oneLinkInASentence", "Read our " + link(kA, "terms") + " first.",
                  Runs{{"Read our ", ""}, {"terms", kA}, {" first.", ""}}, Links{{"terms", kA}}},
        ParseCase{"noHrefIsNoResultEvenWithTags", "Plain <b>bold</b> text", std::nullopt},
        ParseCase{"hrefWithoutACompleteMatch", "Open <link href=\"" + kA + "\">here", std::nullopt},
        ParseCase{"otherTagNameIsPlain", "x " + link(kA, "here", "a"), Runs{{"x here", ""}}},
        ParseCase{"tagInCapitalsIsPlain", link(kA, "here", "LINK"), Runs{{"here", ""}}},
        ParseCase{"nonAsciiTagNameMatchesButIsPlain",
                  link(kA, "hier", "lïnk") + link(kB, "b", "链接"), Runs{{"hierb", ""}}},
        ParseCase{"httpIsPlain", link("http://a.example", "x"), Runs{{"x", ""}}},
        ParseCase{"schemeInCapitalsIsPlain", link("HTTPS://a.example", "x"), Runs{{"x", ""}}},
        ParseCase{"javascriptIsPlain", link("javascript:alert(1)", "x"), Runs{{"x", ""}}},
        ParseCase{"httpsAloneIsPlain", link("https://", "x"), Runs{{"x", ""}}},
        ParseCase{"noHostIsPlain", link("https:///terms", "x"), Runs{{"x", ""}}},
        ParseCase{"spaceInAddressIsPlain", link("https://a.example/a b", "x"), Runs{{"x", ""}}},
        ParseCase{"controlCharacterInAddressIsPlain", link("https://a.example/\ta", "x"),
                  Runs{{"x", ""}}},
        ParseCase{"unclosedTagNextToAMatchStaysLiteral",
                  link(kB, "b") + " then <link href=\"" + kA + "\">a",
                  Runs{{"b", kB}, {" then <link href=\"" + kA + "\">a", ""}}, Links{{"b", kB}}},
        ParseCase{"otherClosingTagNextToAMatchStaysLiteral",
                  link(kB, "b") + " <link href=\"" + kA + "\">a</a>",
                  Runs{{"b", kB}, {" <link href=\"" + kA + "\">a</a>", ""}}, Links{{"b", kB}}},
        ParseCase{"singleQuotesDoNotMatch", "<link href='" + kA + "'>a</link>", std::nullopt},
        ParseCase{"secondAttributeDoesNotMatch", "<link href=\"" + kA + "\" target=\"x\">a</link>",
                  std::nullopt},
        ParseCase{"lineBreakInLabelDoesNotMatch", link(kA, "a\nb"), std::nullopt},
        ParseCase{"twoLinksInTextOrder",
                  "A " + link(kA, "one") + " and " + link(kB, "two") + " end.",
                  Runs{{"A ", ""}, {"one", kA}, {" and ", ""}, {"two", kB}, {" end.", ""}},
                  Links{{"one", kA}, {"two", kB}}},
        ParseCase{"emptyLabelIsALinkWithoutCharacters", "Go " + link(kA, "") + "now",
                  Runs{{"Go now", ""}}, Links{{"", kA}}},
        ParseCase{"markupInTheLabelIsLiteral", link(kA, "<b>bold</b> &amp;"),
                  Runs{{"<b>bold</b> &amp;", kA}}, Links{{"<b>bold</b> &amp;", kA}}},
        ParseCase{"emojiBeforeALink", "👋🏽 " + link(kA, "hi"),
                  Runs{{"👋🏽 ", ""}, {"hi", kA}}, Links{{"hi", kA}}},
        ParseCase{"emojiInsideALabel", link(kA, "👍🏽 ok"), Runs{{"👍🏽 ok", kA}},
                  Links{{"👍🏽 ok", kA}}},
        ParseCase{"otherContentVerbatim",
                  "%@ %d %1$s שלום " + link(kA, "קישור") + " e\u0301 {name}",
                  Runs{{"%@ %d %1$s שלום ", ""}, {"קישור", kA}, {" e\u0301 {name}", ""}},
                  Links{{"קישור", kA}}},
        // The closing ">" and the mark are one character: no cut between.
        ParseCase{"combiningMarkOnTheClosingTagIsNoMatch", link(kA, "x") + "\u0301", std::nullopt}),
    kit::testing::RowName());

TEST(LinkMarkupParser, KeepsAVeryLongTextWhole) {
  const std::string filler(200'000, 'w');
  const auto result = LinkMarkupParser::parse(filler + link(kA, "end") + filler);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->attributedString.characters(), filler + "end" + filler);
  ASSERT_EQ(result->links.size(), 1u);
}

}  // namespace
}  // namespace core
