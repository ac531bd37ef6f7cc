// The kit's own images, looked up in its resource bundle.

#include "Core/ui/theme/corvane_sdk_bundle.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

// Checks that the images the components load by name come from the kit's own bundle, with the
// right sizes and colouring. kitImage() answers an optional, while requiredKitImage() gives the
// image itself or ends the process, so the lookup tests cover both. The parameterised suite reads
// the pixels of each row's image at three scales.
TEST(CorvaneSDKBundleTest, TheExitAndBackImagesAreTheKitsOwn) {
  for (const char* name : {"exit", "arrow-back"}) {
    const auto image = kitImage(name);
    ASSERT_TRUE(image) << name;
    EXPECT_EQ(image->name(), name);
    ASSERT_NE(image->pixels(), nullptr) << name;
    EXPECT_GT(image->pixels()->pixelWidth(), 0);
    EXPECT_EQ(requiredKitImage(name), *image);
  }
}

// Width and height are in points; the pixel size is expected to be that times the scale, so 84 by
// 24 becomes 252 by 72 at scale 3.
struct KitImageRow {
  std::string name;
  double width;
  double height;
  // Drawn in black, only the alpha counting: shown as a template.
  bool isTemplate;
};

class KitImageTest : public ::testing::TestWithParam<KitImageRow> {};

// Every image the components load by name is the kit's own, at three scales
// of one size in points.
TEST_P(KitImageTest, ComesAtOneTwoAndThreePixelsAPoint) {
  const auto& row = GetParam();
  const auto image = kitImage(row.name);
  ASSERT_TRUE(image);
  ASSERT_TRUE(image->bundle());
  EXPECT_EQ(image->bundle()->resourcePath(), corvaneSDK().resourcePath());
  for (int scale = 1; scale <= 3; ++scale) {
    const auto pixels = image->pixels(scale);
    ASSERT_NE(pixels, nullptr) << scale;
    EXPECT_EQ(pixels->pixelWidth(), row.width * scale) << scale;
    EXPECT_EQ(pixels->pixelHeight(), row.height * scale) << scale;
    bool coloured = false;
    bool drawn = false;
    for (int y = 0; y < pixels->pixelHeight(); ++y) {
      for (int x = 0; x < pixels->pixelWidth(); ++x) {
        const auto pixel = pixels->pixel(x, y);
        drawn = drawn || pixel.alpha > 0;
        // Colour under a fully transparent pixel does not count. A black pixel with alpha 128 is
        // drawn but not coloured, while a single non-zero channel makes it coloured.
        coloured = coloured || (pixel.alpha > 0 && (pixel.red | pixel.green | pixel.blue) != 0);
      }
    }
    // Needed beside the colour check: a blank image has no coloured pixel either and would pass as
    // a template.
    EXPECT_TRUE(drawn) << scale;
    EXPECT_EQ(coloured, !row.isTemplate) << scale;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, KitImageTest,
    ::testing::Values(KitImageRow{"pralix-logo-grey", 84, 24, false},
                      KitImageRow{"pralix-logo-white", 84, 24, false},
                      KitImageRow{"pralix-marketing-logo-grey", 64, 24, false},
                      KitImageRow{"pralix-marketing-logo-white", 64, 24, false},
                      KitImageRow{"pralix-marketing-logo", 56, 16, false},
                      KitImageRow{"icon_checkmark", 24, 24, true},
                      KitImageRow{"icon_chevron_down", 24, 24, true},
                      KitImageRow{"icon_chevron_right", 24, 24, true},
                      KitImageRow{"icon_search", 24, 24, true}, KitImageRow{"show", 24, 24, true},
                      KitImageRow{"hide", 24, 24, true},
                      KitImageRow{"ulmora-help-check", 24, 24, false},
                      KitImageRow{"ulmora-help-cross", 24, 24, false}),
    [](const ::testing::TestParamInfo<KitImageRow>& info) {
      std::string name = info.param.name;
      for (char& c : name) {
        // GoogleTest accepts only letters, digits and underscores in these names, so
        // "pralix-logo-grey" becomes "pralix_logo_grey".
        if (c == '-') c = '_';
      }
      return name;
    });

TEST(CorvaneSDKBundleTest, AMissingImageIsNoneAndStopsTheProcessWhereItIsRequired) {
  EXPECT_EQ(kitImage("no-such-image"), std::nullopt);
  // Makes the death test start the test program anew for its child instead of going on from a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(requiredKitImage("no-such-image"), "image \"no-such-image\" is missing");
}

}  // namespace
}  // namespace core
