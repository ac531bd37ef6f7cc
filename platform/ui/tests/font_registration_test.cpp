#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/text/font_registration.h"
#include "platform/ui/text/internal/pango_text.h"

namespace platform::ui {
namespace {

// A system font the tests copy and rename (fonts-dejavu-core).
const char* const kDejaVuFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kRenamedFamily = "Kit Test Sans";

std::vector<std::uint8_t> readFontFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFontFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t readFontU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
         std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

void putFontU16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

void setFontU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The font with a new naming table, so that its family is one no system has
// and only registration can make it known. The table is appended and the
// font's table directory pointed at it (readers do not check checksums).
std::vector<std::uint8_t> renamedFont(std::vector<std::uint8_t> font, const std::string& family,
                                      const std::string& postScriptName = "KitTestSans") {
  const std::vector<std::pair<int, std::string>> names = {
      {1, family}, {2, "Regular"}, {4, family}, {6, postScriptName}};
  std::vector<std::uint8_t> table;
  putFontU16(table, 0);
  putFontU16(table, static_cast<std::uint32_t>(names.size()));
  putFontU16(table, static_cast<std::uint32_t>(6 + 12 * names.size()));
  std::vector<std::uint8_t> strings;
  for (const auto& [id, text] : names) {
    // Windows, Unicode BMP, US English; UTF-16BE text (ASCII here).
    putFontU16(table, 3);
    putFontU16(table, 1);
    putFontU16(table, 0x409);
    putFontU16(table, static_cast<std::uint32_t>(id));
    putFontU16(table, static_cast<std::uint32_t>(2 * text.size()));
    putFontU16(table, static_cast<std::uint32_t>(strings.size()));
    for (char c : text) putFontU16(strings, static_cast<std::uint8_t>(c));
  }
  table.insert(table.end(), strings.begin(), strings.end());

  while (font.size() % 4 != 0) font.push_back(0);
  const auto tableCount = (std::uint32_t{font.at(4)} << 8) | font.at(5);
  for (std::uint32_t index = 0; index < tableCount; ++index) {
    const std::size_t entry = 12 + 16 * index;
    if (readFontU32(font, entry) != 0x6E616D65) continue;  // "name"
    setFontU32(font, entry + 8, static_cast<std::uint32_t>(font.size()));
    setFontU32(font, entry + 12, static_cast<std::uint32_t>(table.size()));
  }
  font.insert(font.end(), table.begin(), table.end());
  return font;
}

// The family of the font Pango picks for `family`.
std::string resolvedFamily(const char* family) {
  const auto context = internal::newContext();
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> wanted(
      pango_font_description_from_string(family), pango_font_description_free);
  pango_font_description_set_family(wanted.get(), family);
  internal::GObjectPtr<PangoFont> font(
      pango_font_map_load_font(internal::fontMap(), context.get(), wanted.get()));
  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> found(
      pango_font_describe(font.get()), pango_font_description_free);
  return pango_font_description_get_family(found.get());
}

class FontRegistrationTest : public ::testing::Test {
 protected:
  testing::TemporaryFolder folder;
};

TEST_F(FontRegistrationTest, MakesTheFamilyOfAnApplicationFontKnown) {
  const auto file = folder.path() / "kit-test-sans.ttf";
  writeFontFile(file, renamedFont(readFontFile(kDejaVuFontFile), kRenamedFamily));
  ASSERT_NE(resolvedFamily(kRenamedFamily), kRenamedFamily);

  const auto result = registerApplicationFont(file);

  const auto* registered = std::get_if<RegisteredFont>(&result);
  ASSERT_NE(registered, nullptr) << std::get<FontRegistrationError>(result).message();
  EXPECT_EQ(registered->families, std::vector<std::string>{kRenamedFamily});
  EXPECT_EQ(resolvedFamily(kRenamedFamily), kRenamedFamily);
}

TEST_F(FontRegistrationTest, RefusesWhatIsNoFont) {
  const auto garbage = folder.path() / "garbage.ttf";
  writeFontFile(garbage, std::vector<std::uint8_t>(4096, 0x5A));
  const auto empty = folder.path() / "empty.ttf";
  writeFontFile(empty, {});
  for (const auto& file : {garbage, empty, folder.path() / "missing.ttf", folder.path()}) {
    const auto result = registerApplicationFont(file);
    const auto* error = std::get_if<FontRegistrationError>(&result);
    ASSERT_NE(error, nullptr) << file;
    EXPECT_EQ(error->file, file);
    EXPECT_FALSE(error->reason.empty());
    EXPECT_EQ(error->message().rfind(file.string() + ": ", 0), 0u) << error->message();
  }
}

TEST(FontNameExistsTest, OnlyAnExactFamilyOrPostScriptNameCounts) {
  struct Case {
    const char* what;
    std::string name;
    bool exists;
  };
  const Case cases[] = {
      {"a family", "DejaVu Sans", true},
      {"a second family of a face", "DejaVu Serif Condensed", true},
      {"a PostScript name", "DejaVuSans-Bold", true},
      {"a family in other case", "dejavu sans", false},
      {"a PostScript name in other case", "dejavusans-bold", false},
      {"a family without its blank", "DejaVuSerif Condensed", false},
      {"a family with a pattern's style", "DejaVu Sans:bold", false},
      {"a pattern's property alone", ":postscriptname=DejaVuSans", false},
      {"a family with a trailing blank", "DejaVu Sans ", false},
      {"a family with a NUL and more", std::string("DejaVu Sans\0x", 13), false},
      {"a generic family fontconfig substitutes", "sans-serif", false},
      {"a font no one has", "No Such Font Anywhere", false},
      {"nothing", "", false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(fontNameExists(test.name), test.exists) << test.what << ": " << test.name;
    // A kept answer is the same answer.
    EXPECT_EQ(fontNameExists(test.name), test.exists) << test.what << ": " << test.name;
  }
}

TEST_F(FontRegistrationTest, ARegisteredFontsNamesExistFromItsRegistrationOn) {
  const std::string family = "Kit Name Check Sans";
  const std::string postScriptName = "KitNameCheckSans-Regular";
  const auto file = folder.path() / "kit-name-check-sans.ttf";
  writeFontFile(file, renamedFont(readFontFile(kDejaVuFontFile), family, postScriptName));
  // Asked before, so the answer is kept and must be dropped by registration.
  ASSERT_FALSE(fontNameExists(family));
  ASSERT_FALSE(fontNameExists(postScriptName));

  const auto result = registerApplicationFont(file);
  ASSERT_TRUE(std::holds_alternative<RegisteredFont>(result))
      << std::get<FontRegistrationError>(result).message();

  EXPECT_TRUE(fontNameExists(family));
  EXPECT_TRUE(fontNameExists(postScriptName));
  EXPECT_FALSE(fontNameExists("KitNameCheckSans"));
}

}  // namespace
}  // namespace platform::ui
