// Link markup in translated texts: which tag pairs become links, what stays
// verbatim, and when a text has no result at all.

#include "Core/ui/components/link_markup_parser.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/regular_expression.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// A run as (text, link address); "" for no link.
using Runs = std::vector<std::pair<std::string, std::string>>;
using Links = std::vector<std::pair<std::string, std::string>>;

// Checks LinkMarkupParser in three ways. Tables give a text with the runs and links it must
// produce, or with no result. A second table feeds it repetitive texts of growing size and bounds
// the steps it reports. Last, random texts are parsed and compared with a reading built here from
// a regular expression. Runs and links are both reduced to pairs of strings, so that all
// comparisons work on plain values.
struct ParseCase {
  std::string name;
  std::string text;
  // None: no result.
  std::optional<Runs> runs;
  // Left out by rows that expect no link. Where no result is expected it isn't looked at, as the
  // test returns before comparing links.
  Links links = {};
};

// Keeps the parser's own division into runs, so a row also fixes where runs join: a dropped tag's
// label belongs to the same run as the plain text before it, as in "x here".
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
  // Once this holds, a present result means the row has runs too, which makes both dereferences
  // below valid.
  ASSERT_EQ(result.has_value(), row.runs.has_value());
  if (!result) return;
  EXPECT_EQ(runsOf(result->attributedString), *row.runs);
  Links links;
  // Links are compared apart from the runs because an empty label makes a link that no run shows:
  // "Go ", an empty link and "now" give the single run "Go now" and still one link.
  for (const auto& link : result->links) links.emplace_back(link.label, link.url.absoluteString());
  EXPECT_EQ(links, row.links);
}

const std::string kA = "https://a.example/terms";
// A second address, so that rows with two links show which label got which address.
const std::string kB = "https://b.example/";

std::string link(const std::string& address, const std::string& label,
                 const std::string& tag = "link") {
  return "<" + tag + " href=\"" + address + "\">" + label + "</" + tag + ">";
}

// The rows separate three outcomes. A text in which no tag pair matches has no result, even if it
// holds an opening tag. A pair that matches but has another tag name or an unsuitable address
// loses its tags and keeps its label as plain text. An unmatched tag beside a matching pair stays
// in the text letter by letter.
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
        // The mark sits on the closing ">", which is gone: it stays, after
        // the label.
        ParseCase{"combiningMarkAfterALinkKeepsTheLink", link(kA, "x") + "\u0301 " + link(kB, "y"),
                  Runs{{"x", kA}, {"\u0301 ", ""}, {"y", kB}}, Links{{"x", kA}, {"y", kB}}}),
    kit::testing::RowName());

// Links whose address or label could make a reader think they go elsewhere
// are no links; the text keeps their labels, and the good links around them.
INSTANTIATE_TEST_SUITE_P(
    Spoofing, LinkMarkupParserTest,
    ::testing::Values(
        ParseCase{
            "userInformationBeforeTheHost",
            link(kA, "a") + link("https://good.example@evil.example/", "good") + link(kB, "b"),
            Runs{{"a", kA}, {"good", ""}, {"b", kB}}, Links{{"a", kA}, {"b", kB}}},
        ParseCase{"userAndPasswordBeforeTheHost",
                  link("https://good.example:x@evil.example", "good"), Runs{{"good", ""}}},
        ParseCase{"atSignInThePathIsFine", link("https://a.example/@someone", "them"),
                  Runs{{"them", "https://a.example/@someone"}},
                  Links{{"them", "https://a.example/@someone"}}},
        ParseCase{"backslashBeforeAnAtSign", link("https://good.example\\@evil.example", "g"),
                  Runs{{"g", ""}}},
        ParseCase{"backslashesForSlashes", link("https:\\\\evil.example", "g"), Runs{{"g", ""}}},
        ParseCase{"backslashInThePath", link("https://a.example/a\\b", "g"), Runs{{"g", ""}}},
        ParseCase{"rightToLeftOverrideInTheAddress", link("https://a.example/\u202Etxt.exe", "g"),
                  Runs{{"g", ""}}},
        ParseCase{"isolateInTheAddress", link("https://a.example/\u2067x", "g"), Runs{{"g", ""}}},
        ParseCase{"zeroWidthSpaceInTheHost", link("https://goo\u200Bgle.example", "g"),
                  Runs{{"g", ""}}},
        ParseCase{"zeroWidthJoinerInTheHost", link("https://goo\u200Dgle.example", "g"),
                  Runs{{"g", ""}}},
        ParseCase{"byteOrderMarkInTheAddress", link("https://a.example/\uFEFF", "g"),
                  Runs{{"g", ""}}},
        ParseCase{"softHyphenInTheHost", link("https://goo\u00ADgle.example", "g"),
                  Runs{{"g", ""}}},
        ParseCase{"noBreakSpaceInTheAddress", link("https://a.example/\u00A0", "g"),
                  Runs{{"g", ""}}},
        ParseCase{"nextLineInTheAddress", link("https://a.example/\u0085", "g"), Runs{{"g", ""}}},
        ParseCase{"rightToLeftOverrideInTheLabel",
                  link(kA, "\u202Eelpmaxe.doog//:sptth") + link(kB, "b"),
                  Runs{{"\u202Eelpmaxe.doog//:sptth", ""}, {"b", kB}}, Links{{"b", kB}}},
        ParseCase{"markInTheLabel", link(kA, "good\u200F"), Runs{{"good\u200F", ""}}},
        ParseCase{"isolateInTheLabel", link(kA, "\u2066good\u2069"),
                  Runs{{"\u2066good\u2069", ""}}},
        ParseCase{"zeroWidthSpaceInTheLabel", link(kA, "go\u200Bod"), Runs{{"go\u200Bod", ""}}},
        ParseCase{"wordJoinerInTheLabel", link(kA, "go\u2060od"), Runs{{"go\u2060od", ""}}},
        ParseCase{"byteOrderMarkInTheLabel", link(kA, "\uFEFFgood"), Runs{{"\uFEFFgood", ""}}},
        // Scripts and emoji are written with these.
        ParseCase{"joinersAndSoftHyphenInTheLabelAreFine",
                  link(kA, "می\u200Cخواهم 👩\u200D💻 Daten\u00ADschutz"),
                  Runs{{"می\u200Cخواهم 👩\u200D💻 Daten\u00ADschutz", kA}},
                  Links{{"می\u200Cخواهم 👩\u200D💻 Daten\u00ADschutz", kA}}}),
    kit::testing::RowName());

// Text that is not what a translation should be still shows, links and all.
INSTANTIATE_TEST_SUITE_P(
    BrokenText, LinkMarkupParserTest,
    ::testing::Values(
        ParseCase{
            "invalidUtf8IsReplacedOnce",
            "a\xFF" + link(kA, "x\xE2\x82") +
                "b\xC0\xAF\xED\xA0\x80"
                "c\xF0\x9F\x98",
            Runs{{"a\uFFFD", ""}, {"x\uFFFD", kA}, {"b\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDc\uFFFD", ""}},
            Links{{"x\uFFFD", kA}}},
        ParseCase{"nulIsReplaced", std::string("a\0b ", 4) + link(kA, std::string("x\0", 2)),
                  Runs{{"a\uFFFDb ", ""}, {"x\uFFFD", kA}}, Links{{"x\uFFFD", kA}}},
        // A NUL does not join what it stands between into markup.
        ParseCase{"nulInsideATagName",
                  std::string("<li\0nk href=\"", 13) + kA + "\">x</link> " + link(kB, "b"),
                  Runs{{"<li\uFFFDnk href=\"" + kA + "\">x</link> ", ""}, {"b", kB}},
                  Links{{"b", kB}}},
        ParseCase{"invalidUtf8WithoutMarkupIsNoResult", "a\xFF href= b", std::nullopt},
        ParseCase{
            "combiningMarksEverywhere",
            "\u0301" + link(kA, "\u0301x\u0301") + "\u0301" + link(kB, "y") + "\u20DD",
            Runs{{"\u0301", ""}, {"\u0301x\u0301", kA}, {"\u0301", ""}, {"y", kB}, {"\u20DD", ""}},
            Links{{"\u0301x\u0301", kA}, {"y", kB}}}),
    kit::testing::RowName());

// Up to the limit a text is parsed whole; past it, it is no result at all,
// so it shows as plain text.
TEST(LinkMarkupParser, KeepsATextAsLongAsTheLimitWholeAndLeavesLongerOnesPlain) {
  const std::string middle = " " + link(kA, "end") + " ";
  // Half of the room left goes on each side of the link. The division rounds down, so the two
  // halves can fall one byte short of the limit.
  const std::string filler((LinkMarkupParser::maximumLength - middle.size()) / 2, 'w');
  std::string text = filler + middle + filler;
  // Makes up that byte: with 101 bytes to fill, the halves take 50 each and one "w" is added here.
  // The text is then exactly as long as the limit.
  text.append(LinkMarkupParser::maximumLength - text.size(), 'w');
  const auto result = LinkMarkupParser::parse(text);
  ASSERT_TRUE(result.has_value());
  // Just the markup disappears. Of the middle part the five characters of " end " remain, and as
  // the whole text is ASCII, characters and bytes count the same.
  EXPECT_EQ(result->attributedString.characters().size(),
            LinkMarkupParser::maximumLength - (middle.size() - 5));
  ASSERT_EQ(result->links.size(), 1u);

  // One byte more than the text that was just parsed whole, so the two checks pin the limit from
  // both sides.
  EXPECT_FALSE(LinkMarkupParser::parse(text + "w").has_value());
}

// Texts made to make a parser go back over what it read: the steps it takes
// stay in proportion to the text, and so does the result.
struct WorkCase {
  std::string name;
  // One unit of the text, repeated to fill it.
  std::function<std::string(std::size_t index)> unit;
  // Appended once, after the units.
  std::string tail = "";
  // Links made: per unit, and in all besides.
  std::size_t linksPerUnit = 0;
  // For links whose number doesn't depend on the units. In "labelsFullOfOtherTags" the first
  // opening tag takes everything up to the lone closing tag as its label, which makes one link
  // however long the text is.
  std::size_t linksInAll = 0;
};

class LinkMarkupParserWorkTest : public ::testing::TestWithParam<WorkCase> {};

TEST_P(LinkMarkupParserWorkTest, StepsGrowInProportionToTheText) {
  const auto& row = GetParam();
  // Each size is four times the last. Work that grew with the square of the length would grow
  // sixteenfold each time and soon pass a bound that only grows fourfold.
  for (const std::size_t size : {4'000u, 16'000u, 64'000u}) {
    std::string text;
    std::size_t units = 0;
    // Room for the tail is kept, so the text never exceeds the size. The unit is measured anew
    // each time because a numbered one gets longer as its index gains digits.
    while (text.size() + row.unit(units).size() + row.tail.size() <= size)
      text += row.unit(units++);
    text += row.tail;
    // Passed to the parser to be counted up, and set to zero for each size so that it covers one
    // parse.
    std::size_t steps = 0;
    const auto result = LinkMarkupParser::parse(text, steps);
    // The bound follows the real length, which can be a little under the size asked for: 4,000
    // bytes allow 32,000 steps, 64,000 bytes allow 512,000.
    EXPECT_LE(steps, 8 * text.size()) << text.size() << " bytes";
    // No result counts as no links, so rows in which nothing matches can leave both link counts at
    // zero.
    const std::size_t links = result ? result->links.size() : 0;
    // Checking the links as well keeps a parser from passing by giving up early on a long text.
    EXPECT_EQ(links, row.linksPerUnit * units + row.linksInAll) << text.size() << " bytes";
  }
}

// Gives every unit a tag name of its own, "t0", "t1" and so on, so that what was learnt about one
// name's closing tag says nothing about the next.
std::string numbered(const std::string& prefix, std::size_t index) {
  return prefix + std::to_string(index);
}

// Most of these units invite a search that fails: for a closing tag that is absent, has another
// name or lies past a line break, or for a quote that never comes. The "</t>" tail closes none of
// the numbered tags, since "t" differs from "t0". The "href=" tails supply the one word their
// units lack.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkMarkupParserWorkTest,
    ::testing::Values(
        WorkCase{"manyLinks", [](std::size_t) { return link(kA, "x") + " "; }, "", 1},
        WorkCase{"linksWithACombiningMarkAfterEach",
                 [](std::size_t) { return link(kA, "x") + "\u0301"; }, "", 1},
        WorkCase{"unclosedTags", [](std::size_t) { return "<link href=\"" + kA + "\">x "; }},
        WorkCase{"unclosedTagsClosedAfterALineBreak",
                 [](std::size_t) { return "<link href=\"" + kA + "\">x "; }, "\n</link>"},
        WorkCase{"unclosedTagsOfEveryName",
                 [](std::size_t i) { return "<" + numbered("t", i) + " href=\"\">x "; }, "</t>"},
        WorkCase{"tagsClosedOnTheNextLine",
                 [](std::size_t i) {
                   // The right closing tag is there, but a label can't cross the line break before
                   // it, so no unit matches.
                   return "<" + numbered("t", i) + " href=\"\">\n</" + numbered("t", i) + ">";
                 }},
        WorkCase{"unendedAddresses", [](std::size_t) { return std::string("<a href=\"x "); }},
        WorkCase{"tagsInsideAddresses", [](std::size_t) { return std::string("<a href=\"<b "); },
                 "\">"},
        WorkCase{"openingTagsAlone", [](std::size_t) { return std::string("<link  "); }, "href="},
        WorkCase{"closingTagsAlone", [](std::size_t) { return std::string("</link>"); }, "href="},
        WorkCase{"labelsFullOfOtherTags",
                 [](std::size_t) { return "<link href=\"" + kA + "\"><a href=\"x\">"; }, "</link>",
                 0, 1}),
    kit::testing::RowName());

// The parse against the regular expression that defines the markup,
// "<(\w+)\s+href=\"([^\"]*)\">(.*?)</\1>", on texts made of its pieces. Of the
// pieces' characters, only white space keeps an https address from being a
// link.
Runs expectedRuns(const std::string& text) {
  // Static, so that it is compiled once and not for each random text. Group 1 is the tag name,
  // which the closing tag must repeat, group 2 the address and group 3 the shortest label that
  // fits.
  static const auto expression =
      platform::RegularExpression::make(R"re(<(\w+)\s+href="([^"]*)">(.*?)</\1>)re");
  static const auto whiteSpace = platform::RegularExpression::make(R"re(\s|\x{85})re");
  Runs runs;
  std::size_t copied = 0;
  // Builds runs in the parser's form: an empty part adds nothing, and a part with the same address
  // as the last run is joined to it. Plain text, a dropped tag's label and more plain text thus
  // become one run.
  const auto add = [&](std::string_view part, const std::string& address) {
    if (part.empty()) return;
    if (!runs.empty() && runs.back().second == address) {
      runs.back().first += part;
    } else {
      runs.emplace_back(std::string(part), address);
    }
  };
  for (const auto& match : expression->matches(text)) {
    // The text between the last match and this one, copied as it stands. For the first match that
    // is everything before it.
    add(std::string_view(text).substr(copied, match.range().start - copied), "");
    const std::string address(match.group(text, 2));
    std::optional<platform::URL> url;
    if (match.group(text, 1) == "link" && address.starts_with("https://") &&
        !whiteSpace->firstMatch(address))
      url = platform::URL::fromString(address);
    add(match.group(text, 3), url && !url->host().empty() ? url->absoluteString() : "");
    copied = match.range().end;
  }
  // What follows the last match. Without a match nothing has been copied yet, so the whole text
  // comes out as one plain run.
  add(std::string_view(text).substr(copied), "");
  return runs;
}

TEST(LinkMarkupParser, FindsWhatTheDefiningExpressionFinds) {
  // Whole fragments such as a full address or an opening tag stand beside single characters, so
  // that random joins often give complete links as well as near misses. The letters and digits
  // outside ASCII try the tag name, the various blanks and line breaks try the gaps, addresses and
  // labels.
  const std::vector<std::string> pieces = {
      "<",         "</",      ">",     "\"", "link", "a",       "lïnk",          "٣",
      " ",         "\u00A0",  "\t",    "\n", "\r",   "\v",      "\u0085",        "\u2028",
      "x",         "href=\"", "href=", kA,   "\">",  "</link>", "<link href=\"", "</a>",
      "<a href=\""};
  // A fixed seed, and the engine's output is set by the C++ standard, so each run tries the same
  // texts and a failure can be repeated. Taking remainders keeps it so; the library's
  // distributions may differ between implementations.
  std::mt19937 random(7);
  for (int round = 0; round < 20'000; ++round) {
    std::string text;
    // From 1 to 16 pieces. As no piece is empty, the text never is either, which the comparison
    // below relies on: an empty text would give one empty run on one side and no runs on the
    // other.
    const auto count = 1 + random() % 16;
    for (std::size_t i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    const auto result = LinkMarkupParser::parse(text);
    const Runs expected = expectedRuns(text);
    // No result means that the text is shown as it is, so it is compared as a single plain run.
    const Runs runs = result ? runsOf(result->attributedString) : Runs{{text, ""}};
    // Stops at the first difference and prints the text with its control characters escaped, as
    // many of them would not be visible.
    ASSERT_EQ(runs, expected) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace core
