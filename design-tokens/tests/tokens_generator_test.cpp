/*
 * Runs the token generator as a program on small tables and checks what it leaves behind: status 0
 * and a tree of headers and sources for a good table, status 1 and a complaint for a bad one. The
 * tests go through TokensGenerator::run, which hands over the shared primitives with the test's
 * own set lines, and afterwards look under the "out" directory or in errors(). Bad tables are rows
 * of one parameterised test, so a further rejection needs only a further row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "tests/support/host_tool_test.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

namespace fs = std::filesystem;

// Just enough of every kind for a set to refer to.
const char* const kPrimitives =
    "palette colorWhite #FFFFFFFF\n"
    "size size50 4\n"
    "radius borderRadius100 8\n"
    "width borderWidthBase 1\n"
    "semantic contentColorBase #0A0D11FF Colors.colorWhite\n"
    "number fontSize200 16\n";

// Runs the build's generator on tables of the test's own.
class TokensGenerator : public kit::testing::HostToolTest {
 protected:
  // The generator's exit status on the primitives above and `sets`.
  int run(const std::string& sets) {
    // The arguments are the output directory, the primitives and the sets, in that order. Both
    // tables are written while the arguments are built, so they exist before the generator starts.
    // The call has to name HostToolTest, since this one-argument run hides the base's.
    return HostToolTest::run(TOKENRY_GENERATOR, {(directory_ / "out").string(),
                                                 writeInput("primitives.tokens", kPrimitives),
                                                 writeInput("sets.tokens", sets)});
  }
};

TEST_F(TokensGenerator, WritesOneHeaderAndSourcePerTypeNamedAfterIt) {
  // The dimension has to say 4, the value of size50 in the primitives, or the generator refuses
  // the table.
  ASSERT_EQ(run("set SwitchTokens switch\n"
                "dimension switchGap 4 Size.size50\n"
                "color switchColor contentColorBase\n"
                "set IconTile2Tokens iconTile\n"
                "static iconTileFill Colors.colorWhite\n"),
            0)
      << errors();

  // The first seven stems belong to the primitives; no set line asks for them. The last two are
  // the set types in snake case, where a digit stays with the word before it: IconTile2Tokens
  // gives icon_tile2_tokens, and its getter iconTile plays no part.
  for (const char* stem : {"colors", "size", "border_radius", "border_width", "light", "dark",
                           "font_tokens", "switch_tokens", "icon_tile2_tokens"}) {
    EXPECT_TRUE(
        fs::exists(directory_ / "out" / "include" / "design-tokens" / (std::string(stem) + ".h")))
        << stem;
    EXPECT_TRUE(fs::exists(directory_ / "out" / "src" / (std::string(stem) + ".cpp"))) << stem;
  }
  EXPECT_TRUE(fs::exists(directory_ / "out" / "tests" / "generated_token_members.cpp"));
  const std::string source = read(directory_ / "out" / "src" / "switch_tokens.cpp");
  // A getter cannot be called switch, which is a C++ keyword, so it gets a trailing underscore and
  // matches the switch_() that TokensTheme declares.
  EXPECT_NE(source.find("SwitchTokens TokensTheme::switch_() const"), std::string::npos) << source;
}

// One table the generator must turn down. The complaint is searched for inside the error output,
// so a row may give just a part of the message.
struct RejectedTable {
  std::string name;
  std::string sets;
  std::string complaint;
};

// GoogleTest prints a failing row through this operator; without it the row would show as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const RejectedTable& table) {
  return out << table.name;
}

// The rows come in through WithParamInterface because TestWithParam would add a second
// ::testing::Test base to the fixture.
class TokensGeneratorRejects : public TokensGenerator,
                               public ::testing::WithParamInterface<RejectedTable> {};

// Tables the constants cannot be generated from fail the build with the line at fault.
TEST_P(TokensGeneratorRejects, TheTableWithTheLineAtFault) {
  // Exactly 1 is wanted, so a crash or another failing status does not pass as a rejection.
  EXPECT_EQ(run(GetParam().sets), 1);
  EXPECT_NE(errors().find(GetParam().complaint), std::string::npos) << errors();
}

// Lines count from 1 within their own table, so a bad kind after one set line is reported as
// sets.tokens:2. Member names are compared across kinds: static x repeats color x. A chain sees
// only the color lines of its own set, so the x of ATokens is unknown to BTokens. Primitive kinds
// are read in the sets table too, which is how colorWhite there repeats the one in kPrimitives.
INSTANTIATE_TEST_SUITE_P(
    MalformedTables, TokensGeneratorRejects,
    ::testing::Values(
        RejectedTable{"UnknownKind", "set ATokens a\ncolour x contentColorBase\n",
                      "sets.tokens:2: unknown kind \"colour\""},
        RejectedTable{"MemberBeforeAnySet", "color x contentColorBase\n",
                      "sets.tokens:1: color line comes before any set line"},
        RejectedTable{"RepeatedMember",
                      "set ATokens a\ncolor x contentColorBase\nstatic x #FFFFFF00\n",
                      "sets.tokens:3: member x of ATokens repeats"},
        RejectedTable{"ColourOfNoSemanticName", "set ATokens a\ncolor x contentColorBass\n",
                      "sets.tokens:2: colour x: \"contentColorBass\" is no semantic colour"},
        RejectedTable{"ChainToNothing", "set ATokens a\ncolor x contentColorBase\nchain y z\n",
                      "sets.tokens:3: chain y: \"z\" is no colour function of ATokens"},
        RejectedTable{"ChainToAStaticColour", "set ATokens a\nstatic x #FFFFFF00\nchain y x\n",
                      "chain y: \"x\" is no colour function"},
        RejectedTable{"ChainToAColourOfAnotherSet",
                      "set ATokens a\ncolor x contentColorBase\nset BTokens b\nchain y x\n",
                      "sets.tokens:4: chain y: \"x\" is no colour function of BTokens"},
        RejectedTable{"DimensionUnlikeItsSource", "set ATokens a\ndimension x 5 Size.size50\n",
                      "sets.tokens:2: dimension x is 5 but Size.size50 is 4"},
        RejectedTable{"DimensionOfNoScaleMember", "set ATokens a\ndimension x 4 Size.size51\n",
                      "\"Size.size51\" is no member of Size"},
        RejectedTable{"StaticLiteralOfSixDigits", "set ATokens a\nstatic x #FFFFFF\n",
                      "sets.tokens:2: colour \"#FFFFFF\" is not #RRGGBBAA"},
        RejectedTable{"StaticLiteralWithoutHash", "set ATokens a\nstatic x FFFFFF00\n",
                      "colour \"FFFFFF00\" is not #RRGGBBAA"},
        RejectedTable{"StaticOfNoPaletteColour", "set ATokens a\nstatic x Colors.colorWhyte\n",
                      "Colors.colorWhyte is no palette colour"},
        RejectedTable{"NumberThatIsNoDecimal", "set ATokens a\ndimension x 1e3\n",
                      "\"1e3\" is not a decimal number"},
        RejectedTable{"RepeatedSet", "set ATokens a\ncolor x contentColorBase\nset ATokens b\n",
                      "sets.tokens:3: set ATokens repeats"},
        RejectedTable{"RepeatedGetter",
                      "set ATokens a\ncolor x contentColorBase\nset BTokens a\ncolor y "
                      "contentColorBase\n",
                      "sets.tokens:3: getter a repeats"},
        RejectedTable{"SetWithoutMembers", "set ATokens a\n", "set ATokens has no member"},
        RejectedTable{"SetOverAHandWrittenType", "set CustomerTokens a\nstatic x #FFFFFF00\n",
                      "type name CustomerTokens would write over customer_tokens.h"},
        RejectedTable{"GetterOfTheThemeItself", "set ATokens mode\nstatic x #FFFFFF00\n",
                      "getter mode is one of TokensTheme's own members"},
        RejectedTable{"MemberHidingTheMode", "set ATokens a\nstatic themeMode #FFFFFF00\n",
                      "would hide the set's own themeMode"},
        RejectedTable{"AliasOfNoNumber", "alias fontX fontSize300\n",
                      "alias fontX names \"fontSize300\", which is no number"},
        RejectedTable{"RepeatedPaletteColour", "palette colorWhite #FFFFFFFF\n",
                      "sets.tokens:1: colorWhite of Colors repeats"},
        RejectedTable{"TextWithoutQuotes", "text fontFamilySans SF Pro\n", "a text line is"},
        RejectedTable{"UnknownWeight", "weight fontWeightLight light\n",
                      "weight \"light\" is not regular, medium, semibold or bold"},
        RejectedTable{"SemanticOfNoPaletteColour", "semantic x Colors.colorWhyte #000000FF\n",
                      "Colors.colorWhyte is no palette colour"}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
