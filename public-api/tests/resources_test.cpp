/*
 * Checks the set of custom icons, images, videos, animations and fonts, and the types it is made
 * of, in their JSON form. Resources holds four maps keyed by tokens and an ordered list of fonts;
 * names are matched with raw token values while reading, unknown names are dropped, and all five
 * members are written even when empty. Row tables cover what is rewritten and what is refused,
 * with which error and path. The remaining tests take the parts singly: equality and hashing,
 * members that may be absent, and raw values.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "public-api/fixed_media.h"
#include "public-api/resources.h"
#include "public-api/tests/json_test_support.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::expectFailure;
using checks::Failure;
using checks::Kind;
using json_checks::expectEncodesAs;
using json_checks::expectRoundTrip;
using json_checks::RewriteCase;

// The expected texts in this file contain spaces and list members in varying order, so
// expectEncodesAs has to compare them as JSON and not as text.
constexpr std::string_view kEmptyResources =
    R"({"icons": {}, "images": {}, "videos": {}, "animations": {}, "fonts": []})";

class ResourcesRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ResourcesRewriteTest, DecodesAndWritesBack) {
  expectEncodesAs(decoded<Resources>(GetParam().json), GetParam().written);
}

// Names are kept when they equal a raw token value exactly: Navigation.Close stays, while
// navigationBack, hero and None with a capital are dropped without an error. A null member is the
// same as an empty one. Fonts form a list and not a map, so B stays before A, and a font with an
// empty source list is kept as it is.
INSTANTIATE_TEST_SUITE_P(
    Resources, ResourcesRewriteTest,
    ::testing::Values(
        RewriteCase{"EmptyObjectWritesAllFiveMembers", "{}", std::string(kEmptyResources)},
        RewriteCase{"NullMembersAreEmpty",
                    R"({"icons": null, "images": null, "videos": null, "animations": null,
                        "fonts": null})",
                    std::string(kEmptyResources)},
        RewriteCase{"CloseIconKeepsItsRawName",
                    R"({"icons": {"Navigation.Close": {"location": {"type": "local",
                        "uri": "file:///close.png"}}}})",
                    R"({"icons": {"Navigation.Close": {"location": {"type": "local",
                        "uri": "file:///close.png"}}}, "images": {}, "videos": {},
                        "animations": {}, "fonts": []})"},
        RewriteCase{"CaseNameIsNoToken",
                    R"({"icons": {"navigationBack": {"location": {"type": "local",
                        "uri": "back.png"}}}})",
                    std::string(kEmptyResources)},
        RewriteCase{
            "UnmatchedImageNameDropped",
            R"({"images": {"none": {"location": {"type": "remote", "uri": "https://a/i.png"},
                                            "contentDescription": "A passport"},
                                   "hero": {"location": {"type": "remote", "uri": "https://a/h.png"}}}})",
            R"({"icons": {}, "images": {"none": {"location": {"type": "remote",
                        "uri": "https://a/i.png"}, "contentDescription": "A passport"}},
                        "videos": {}, "animations": {}, "fonts": []})"},
        RewriteCase{"VideoAndAnimationUnderNone",
                    R"({"videos": {"none": {"location": {"type": "remote", "uri": "v.mp4"}}},
                        "animations": {"none": {"location": {"type": "local", "uri": "a.json"}},
                                       "None": {"location": {"type": "local", "uri": "b.json"}}}})",
                    R"({"icons": {}, "images": {}, "fonts": [],
                        "videos": {"none": {"location": {"type": "remote", "uri": "v.mp4"}}},
                        "animations": {"none": {"location": {"type": "local", "uri": "a.json"}}}})"},
        RewriteCase{"FontWithoutSources", R"({"fonts": [{"name": "Brand Sans", "source": []}]})",
                    R"({"icons": {}, "images": {}, "videos": {}, "animations": {},
                        "fonts": [{"name": "Brand Sans", "source": []}]})"},
        RewriteCase{"FontsKeepTheirOrder",
                    R"({"fonts": [{"name": "B", "source": [
                           {"location": {"type": "local", "uri": "file:///b.otf"}, "fontFormat": "otf"},
                           {"location": {"type": "remote", "uri": "https://f/b.woff2"},
                            "fontFormat": "woff2"}]},
                         {"name": "A", "source": [
                           {"location": {"type": "remote", "uri": "https://f/a.ttf"}, "fontFormat": "ttf"}]}]})",
                    R"({"icons": {}, "images": {}, "videos": {}, "animations": {},
                        "fonts": [{"name": "B", "source": [
                           {"location": {"type": "local", "uri": "file:///b.otf"}, "fontFormat": "otf"},
                           {"location": {"type": "remote", "uri": "https://f/b.woff2"},
                            "fontFormat": "woff2"}]},
                         {"name": "A", "source": [
                           {"location": {"type": "remote", "uri": "https://f/a.ttf"},
                            "fontFormat": "ttf"}]}]})"}),
    kit::testing::RowName());

TEST(Resources, NamesMapToTokensByRawValue) {
  const auto resources = decoded<Resources>(R"({"icons": {
      "Navigation.Close": {"location": {"type": "local", "uri": "close.png"}},
      "Navigation.Back": {"location": {"type": "remote", "uri": "https://x/back.png"},
                          "contentDescription": "Back"}}})");
  // Checked first, since at() throws for an absent token.
  ASSERT_EQ(resources.icons.size(), 2u);
  // The enumerator is called navigationExit although its raw value is Navigation.Close, so a
  // search for the text does not lead to the name.
  EXPECT_EQ(resources.icons.at(IconTokens::navigationExit).location,
            ResourceLocation::local("close.png"));
  const Media& back = resources.icons.at(IconTokens::navigationBack);
  EXPECT_EQ(back.location, ResourceLocation::remote("https://x/back.png"));
  EXPECT_EQ(back.contentDescription, "Back");
  // An absent description reads as no value, which keeps it apart from an empty text.
  EXPECT_FALSE(resources.icons.at(IconTokens::navigationExit).contentDescription.has_value());
}

TEST(Resources, BuiltInCodeEncodesEveryEntry) {
  // Filled by position: icons, images, videos, animations, fonts. The two empty braces stand for
  // videos and animations, so a member added or moved in Resources shifts the meaning of these
  // entries.
  const Resources resources{
      {{IconTokens::navigationBack, Media{ResourceLocation::local("b.png"), "Back"}}},
      {{ImageTokens::none, Media{ResourceLocation::remote("https://x/i.png"), std::nullopt}}},
      {},
      {},
      {SdkFont{"Brand", {FontSource{ResourceLocation::local("f.ttf"), FontFormat::ttf}}}}};
  expectEncodesAs(resources, R"({
      "icons": {"Navigation.Back": {"location": {"type": "local", "uri": "b.png"},
                                    "contentDescription": "Back"}},
      "images": {"none": {"location": {"type": "remote", "uri": "https://x/i.png"}}},
      "videos": {}, "animations": {},
      "fonts": [{"name": "Brand", "source": [{"location": {"type": "local", "uri": "f.ttf"},
                                              "fontFormat": "ttf"}]}]})");
}

class ResourcesFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ResourcesFailureTest, FailsWithKindAndPath) {
  expectFailure<Resources>(GetParam());
}

// Unknown names and unknown values are treated differently: an unmatched token name is dropped,
// but an unknown location type or font format fails the whole read, as TTF does where ttf is
// expected. Null is fine for a whole map but not for one entry in it. A path joins its parts with
// dots without marking those inside a token, so icons.Navigation.Back is two parts, icons and
// Navigation.Back. For a missing member the path names the object that lacks it, as in
// images.none.location with uri.
INSTANTIATE_TEST_SUITE_P(
    Resources, ResourcesFailureTest,
    ::testing::Values(
        // Every member is read before unknown names are dropped.
        Failure{"MalformedValueUnderUnmatchedName",
                R"({"images": {"none": {"location": {"type": "local", "uri": "i.png"}},
                                   "other": 5}})",
                Kind::typeMismatch, "images.other"},
        Failure{"NullMediaInMap", R"({"icons": {"Navigation.Back": null}})", Kind::valueNotFound,
                "icons.Navigation.Back"},
        Failure{"MediaWithoutLocation", R"({"videos": {"none": {"contentDescription": "x"}}})",
                Kind::keyNotFound, "videos.none", "location"},
        Failure{"UnknownLocationType",
                R"({"icons": {"Navigation.Back": {"location": {"type": "file", "uri": "a"}}}})",
                Kind::dataCorrupted, "icons.Navigation.Back.location.type"},
        Failure{"LocationTypeIsCaseSensitive",
                R"({"images": {"none": {"location": {"type": "Remote", "uri": "a"}}}})",
                Kind::dataCorrupted, "images.none.location.type"},
        Failure{"LocationWithoutUri", R"({"images": {"none": {"location": {"type": "remote"}}}})",
                Kind::keyNotFound, "images.none.location", "uri"},
        Failure{"LocationWithoutType", R"({"images": {"none": {"location": {"uri": "a"}}}})",
                Kind::keyNotFound, "images.none.location", "type"},
        Failure{"LocationUriNotText",
                R"({"images": {"none": {"location": {"type": "local", "uri": 3}}}})",
                Kind::typeMismatch, "images.none.location.uri"},
        Failure{"ContentDescriptionNotText",
                R"({"images": {"none": {"location": {"type": "local", "uri": "a"},
                                            "contentDescription": false}}})",
                Kind::typeMismatch, "images.none.contentDescription"},
        Failure{"UnknownFontFormat",
                R"({"fonts": [{"name": "A", "source": [{"location": {"type": "local",
                        "uri": "a"}, "fontFormat": "TTF"}]}]})",
                Kind::dataCorrupted, "fonts[0].source[0].fontFormat"},
        Failure{"FontSourceWithoutFormat",
                R"({"fonts": [{"name": "A", "source": [{"location": {"type": "local",
                        "uri": "a"}}]}]})",
                Kind::keyNotFound, "fonts[0].source[0]", "fontFormat"},
        Failure{"FontWithoutName", R"({"fonts": [{"source": []}]})", Kind::keyNotFound, "fonts[0]",
                "name"},
        Failure{"FontWithoutSource", R"({"fonts": [{"name": "A"}]})", Kind::keyNotFound, "fonts[0]",
                "source"},
        Failure{"FontsNotAList", R"({"fonts": {"name": "A", "source": []}})", Kind::typeMismatch,
                "fonts"},
        Failure{"IconsNotAnObject", R"({"icons": []})", Kind::typeMismatch, "icons"},
        Failure{"NotAnObject", R"("resources")", Kind::typeMismatch, "<root>"}),
    kit::testing::RowName());

TEST(ResourceLocation, CodesTypeAndUri) {
  struct Case {
    std::string json;
    ResourceLocation expected;
  };
  // The uri is kept as plain text and not checked for being an address, so even a few words pass.
  const std::vector<Case> cases{
      {R"({"type": "local", "uri": "file:///fonts/a.ttf"})",
       ResourceLocation::local("file:///fonts/a.ttf")},
      {R"({"type": "remote", "uri": "not even a URL"})",
       ResourceLocation::remote("not even a URL")},
      {R"({"type": "remote", "uri": ""})", ResourceLocation::remote("")},
  };
  for (const auto& c : cases) {
    const auto location = decoded<ResourceLocation>(c.json);
    EXPECT_EQ(location, c.expected) << c.json;
    expectRoundTrip<ResourceLocation>(c.json);
  }
  // Other members are ignored.
  EXPECT_EQ(decoded<ResourceLocation>(R"({"type": "local", "uri": "a", "size": 3})"),
            ResourceLocation::local("a"));
  // The accessors are compared directly, because equality alone would not show which case type()
  // reports.
  EXPECT_EQ(ResourceLocation::remote("u").type(), ResourceLocation::TokenType::remote);
  EXPECT_EQ(ResourceLocation::remote("u").uri(), "u");
}

TEST(ResourceLocation, EqualByCaseAndUri) {
  struct Case {
    std::string name;
    ResourceLocation a;
    ResourceLocation b;
    bool equal;
  };
  // Local and remote with the same uri a are different, so the case takes part in the comparison.
  const std::vector<Case> cases{
      {"SameCaseSameUri", ResourceLocation::local("a"), ResourceLocation::local("a"), true},
      {"OtherCaseSameUri", ResourceLocation::local("a"), ResourceLocation::remote("a"), false},
      {"SameCaseOtherUri", ResourceLocation::remote("a"), ResourceLocation::remote("b"), false},
  };
  const std::hash<ResourceLocation> hash;
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.name;
    // Equal values must share a hash, or a hashed set would hold duplicates. Unequal ones may
    // collide, so nothing is asked of them.
    if (c.equal) {
      EXPECT_EQ(hash(c.a), hash(c.b)) << c.name;
    }
  }
  // Three entries, of which the first and last are equal, leave two.
  const std::unordered_set<ResourceLocation> set{
      ResourceLocation::local("a"), ResourceLocation::remote("a"), ResourceLocation::local("a")};
  EXPECT_EQ(set.size(), 2u);
}

TEST(FontSource, EqualByLocationAndFormat) {
  // The first two are built separately from the same values, so they must match by content; the
  // third differs in format alone.
  const FontSource ttf{ResourceLocation::remote("https://f/a"), FontFormat::ttf};
  const FontSource sameTtf{ResourceLocation::remote("https://f/a"), FontFormat::ttf};
  const FontSource otf{ResourceLocation::remote("https://f/a"), FontFormat::otf};
  EXPECT_EQ(ttf, sameTtf);
  EXPECT_EQ(std::hash<FontSource>{}(ttf), std::hash<FontSource>{}(sameTtf));
  EXPECT_NE(ttf, otf);
}

TEST(SdkFont, EqualByNameThenSourcesInOrder) {
  const FontSource a{ResourceLocation::local("a.ttf"), FontFormat::ttf};
  const FontSource b{ResourceLocation::local("b.woff2"), FontFormat::woff2};
  // The sources are compared as a sequence, so a, b and b, a make two different fonts even under
  // the same name.
  const SdkFont font{"Brand", {a, b}};
  EXPECT_EQ(font, (SdkFont{"Brand", {a, b}}));
  EXPECT_EQ(std::hash<SdkFont>{}(font), std::hash<SdkFont>{}(SdkFont{"Brand", {a, b}}));
  EXPECT_NE(font, (SdkFont{"Brand", {b, a}}));
  EXPECT_NE(font, (SdkFont{"Other", {a, b}}));
  // The original goes in twice and its swapped variant once, which leaves two entries.
  const std::unordered_set<SdkFont> set{font, SdkFont{"Brand", {b, a}}, font};
  EXPECT_EQ(set.size(), 2u);
}

TEST(SDKFont, CodesLikeSdkFont) {
  // One text is taken through SDKFont and SdkFont, whose names differ in letter case alone, so
  // both have to keep the same JSON form.
  constexpr std::string_view json =
      R"({"name": "Brand", "source": [{"location": {"type": "remote", "uri": "https://f/a"},
                                       "fontFormat": "woff2"}]})";
  const auto font = decoded<SDKFont>(json);
  EXPECT_EQ(font.name, "Brand");
  // Has to stop the test on a wrong size, since source[0] is not checked.
  ASSERT_EQ(font.source.size(), 1u);
  EXPECT_EQ(font.source[0].fontFormat, FontFormat::woff2);
  expectRoundTrip<SDKFont>(json);
  expectRoundTrip<SdkFont>(json);
  expectFailure<SDKFont>({"WithoutSource", R"({"name": "A"})", Kind::keyNotFound, "<root>"});
}

TEST(Icons, WritesOnlyPresentMembers) {
  // Icons has a fixed optional member per icon instead of a map. An unset one is left out, so two
  // unset members give {} and not null entries.
  const Icons none{std::nullopt, std::nullopt};
  expectEncodesAs(none, "{}");
  const Icons close{std::nullopt, Media{ResourceLocation::local("x.png"), std::nullopt}};
  expectEncodesAs(close,
                  R"({"Navigation.Close": {"location": {"type": "local", "uri": "x.png"}}})");

  // The JSON name is Navigation.Close, so navigationClose is an unknown member here and its value
  // 1 is not read. Resources differs: it reads the values under unmatched names too, and fails on
  // a malformed one.
  const auto icons = decoded<Icons>(
      R"({"Navigation.Back": {"location": {"type": "remote", "uri": "b"}}, "navigationClose": 1})");
  ASSERT_TRUE(icons.navigationBack.has_value());
  EXPECT_EQ(icons.navigationBack->location, ResourceLocation::remote("b"));
  EXPECT_FALSE(icons.navigationClose.has_value());
  expectFailure<Icons>({"MalformedMedia", R"({"Navigation.Close": {"location": "x"}})",
                        Kind::typeMismatch, "Navigation.Close.location"});
}

TEST(FieldlessMedia, DecodeFromAnyValueAndWriteEmptyObject) {
  // These types ask nothing of their input, so even a bare number, a list or null is accepted.
  // Writing is stricter than reading: it gives an empty object.
  for (const std::string json : {"{}", R"({"none": 1})", R"("text")", "[1, 2]", "3", "null"}) {
    EXPECT_NO_THROW(decoded<Images>(json)) << json;
    EXPECT_NO_THROW(decoded<Videos>(json)) << json;
    EXPECT_NO_THROW(decoded<Animations>(json)) << json;
  }
  expectEncodesAs(Images{}, "{}");
  expectEncodesAs(Videos{}, "{}");
  expectEncodesAs(Animations{}, "{}");
}

TEST(ResourceTokens, RawValuesAreExact) {
  EXPECT_EQ(platform::fromRawValue<IconTokens>("Navigation.Back"), IconTokens::navigationBack);
  EXPECT_EQ(platform::fromRawValue<IconTokens>("Navigation.Close"), IconTokens::navigationExit);
  EXPECT_EQ(platform::rawValue(IconTokens::navigationExit), "Navigation.Close");
  // Matching is exact: enumerator names, other letter case and a leading space are refused.
  // Navigation.Exit fails as well, since the raw value of navigationExit says Close.
  for (const auto& raw : {"navigationBack", "navigationExit", "Navigation.Exit", "navigation.back",
                          " Navigation.Back"}) {
    EXPECT_FALSE(platform::fromRawValue<IconTokens>(raw).has_value()) << raw;
  }
  EXPECT_EQ(platform::fromRawValue<ImageTokens>("none"), ImageTokens::none);
  EXPECT_EQ(platform::fromRawValue<VideoTokens>("none"), VideoTokens::none);
  EXPECT_EQ(platform::fromRawValue<AnimationTokens>("none"), AnimationTokens::none);
  EXPECT_FALSE(platform::fromRawValue<ImageTokens>("None").has_value());
  // The count makes a new icon token fail here until this test is extended; the one for font
  // formats below does the same.
  EXPECT_EQ(platform::allCases<IconTokens>().size(), 2u);

  EXPECT_EQ(platform::fromRawValue<FontFormat>("woff2"), FontFormat::woff2);
  EXPECT_FALSE(platform::fromRawValue<FontFormat>("woff").has_value());
  EXPECT_EQ(platform::allCases<FontFormat>().size(), 3u);
  EXPECT_EQ(platform::fromRawValue<ResourceLocationType>("remote"), ResourceLocationType::remote);
  EXPECT_FALSE(platform::fromRawValue<ResourceLocationType>("REMOTE").has_value());
  EXPECT_EQ(platform::rawValue(ResourceLocation::TokenType::local), "local");
}

// Checked while compiling, so a break stops the build and not just a test run. Media and SdkFont
// count as resources on their own, while a FontSource is a part of a font and must not.
static_assert(Resource<Media> && Resource<SdkFont> && !Resource<FontSource>);

}  // namespace
}  // namespace portica
