/*
 * Checks how a theme is prepared for the bridge page. The mode comes from the theme if it has one
 * and from the device otherwise, and a mode maps back to an interface style. Local font files are
 * read and replaced by base64 data URLs, while sources that can not be resolved are dropped with a
 * warning. The font tests write real files into a temporary directory and read the warnings from a
 * recording logger.
 */
#include "Core/ui/theme/bridge_theme.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Core/web-bridge/tests/bridge_test_support.h"
#include "platform/coding/data.h"
#include "tests/support/temporary_directory.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;
using platform::UserInterfaceStyle;
using portica::FontFormat;
using portica::FontSource;
using portica::ResourceLocation;

TEST(WebBridgeThemeModeTest, SettlesTheModeFromTheThemeElseTheDevice) {
  const platform::ScopedUserInterfaceStyle dark(UserInterfaceStyle::dark);
  portica::Theme theme;
  theme.id = "brand";
  theme.branding = portica::Branding{"Acme", std::nullopt};
  const auto settled = withDeviceThemeApplied(theme);
  EXPECT_EQ(settled.mode, portica::ThemeMode::dark);
  EXPECT_EQ(settled.id, "brand");
  ASSERT_TRUE(settled.branding);
  EXPECT_EQ(settled.branding->text, "Acme");

  // The device is still set to dark here, so light can come only from the theme.
  theme.mode = portica::ThemeMode::light;
  EXPECT_EQ(withDeviceThemeApplied(theme).mode, portica::ThemeMode::light);

  // Without a theme the result holds the device's mode and nothing else; the other members stay
  // empty and get no defaults.
  const auto bare = withDeviceThemeApplied(std::nullopt);
  EXPECT_EQ(bare.mode, portica::ThemeMode::dark);
  EXPECT_FALSE(bare.id || bare.branding || bare.lightColors || bare.darkColors || bare.resources ||
               bare.dimensions);

  // Declared while the dark override is still in scope, and it must win over that one. A device
  // with no stated style counts as light.
  const platform::ScopedUserInterfaceStyle light(UserInterfaceStyle::unspecified);
  EXPECT_EQ(withDeviceThemeApplied(std::nullopt).mode, portica::ThemeMode::light);
}

// A missing mode maps to unspecified and not to light.
TEST(WebBridgeThemeModeTest, InterfaceStyleOfAMode) {
  EXPECT_EQ(userInterfaceStyle(portica::ThemeMode::light), UserInterfaceStyle::light);
  EXPECT_EQ(userInterfaceStyle(portica::ThemeMode::dark), UserInterfaceStyle::dark);
  EXPECT_EQ(userInterfaceStyle(std::nullopt), UserInterfaceStyle::unspecified);
}

class WebBridgeFontSourcesTest : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const auto path = directory.path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  kit::testing::TemporaryDirectory directory;
  BridgeLogRecorder logger;
};

TEST_F(WebBridgeFontSourcesTest, LocalFilesBecomeDataURLsAndUnreadableOnesAreDropped) {
  // The explicit length keeps the zero byte and the two bytes after it; without it the string
  // would end after "wOF2".
  const std::string bytes("wOF2\0\x01\xff", 7);
  const auto path = write("Acme Sans.woff2", bytes);
  // The file's name holds a real space, so this address is found only if %20 is decoded.
  const std::string encodedPath = "file://" + directory.path().string() + "/Acme%20Sans.woff2";
  const FontSource remote{ResourceLocation::remote("https://fonts.example.test/a.ttf"),
                          FontFormat::ttf};
  // The first two sources name the same file with different formats, and the third names no
  // existing file. The fourth is a readable file but lacks the scheme, and the next two are no
  // file URLs at all. The remote one passes through as it is.
  const portica::SdkFont font{
      "Acme",
      {{ResourceLocation::local(encodedPath), FontFormat::woff2},
       {ResourceLocation::local("file://localhost" + path), FontFormat::otf},
       {ResourceLocation::local("file://" + directory.path().string() + "/missing.ttf"),
        FontFormat::ttf},
       {ResourceLocation::local(path), FontFormat::ttf},
       {ResourceLocation::local("https://fonts.example.test/local.ttf"), FontFormat::ttf},
       {ResourceLocation::local("not a url"), FontFormat::ttf},
       remote}};

  const auto resolved = withFontSourcesResolvedForWebBridge(font, logger);

  const auto data = platform::Data::fromString(bytes).base64EncodedString();
  // The MIME type follows the declared format and not the file's name: the same .woff2 file
  // becomes font/otf in the second entry. Survivors keep their order.
  const std::vector<FontSource> expected{
      {ResourceLocation::remote("data:font/woff2;base64," + data), FontFormat::woff2},
      {ResourceLocation::remote("data:font/otf;base64," + data), FontFormat::otf},
      remote};
  EXPECT_EQ(resolved.name, "Acme");
  EXPECT_EQ(resolved.source, expected);
  const std::string warning = "warning ⚠️ Failed to resolve local font source at path: ";
  // One warning for each dropped source, in source order, quoting the address as it was given.
  EXPECT_EQ(logger.records(),
            (std::vector<std::string>{
                warning + "file://" + directory.path().string() + "/missing.ttf", warning + path,
                warning + "https://fonts.example.test/local.ttf", warning + "not a url"}));
}

TEST_F(WebBridgeFontSourcesTest, ThemeKeepsEverythingElseAndFontsWithoutSources) {
  portica::Theme theme;
  theme.mode = portica::ThemeMode::dark;
  portica::Resources resources;
  resources.fonts = {
      {"Gone", {{ResourceLocation::local("file:///no/such/font.ttf"), FontFormat::ttf}}}};
  theme.resources = resources;
  const auto resolved = applyingFontSourcesResolvedForWebBridge(theme, logger);
  EXPECT_EQ(resolved.mode, portica::ThemeMode::dark);
  ASSERT_TRUE(resolved.resources);
  ASSERT_EQ(resolved.resources->fonts.size(), 1u);
  // A font that lost all its sources stays in the list under its name, with an empty source list.
  EXPECT_EQ(resolved.resources->fonts[0].name, "Gone");
  EXPECT_TRUE(resolved.resources->fonts[0].source.empty());
  EXPECT_FALSE(applyingFontSourcesResolvedForWebBridge(portica::Theme{}, logger).resources);
}

TEST(WebBridgeFontMimeTypeTest, NamesEachFormat) {
  EXPECT_EQ(mimeType(FontFormat::ttf), "font/ttf");
  EXPECT_EQ(mimeType(FontFormat::otf), "font/otf");
  EXPECT_EQ(mimeType(FontFormat::woff2), "font/woff2");
}

}  // namespace
}  // namespace core
