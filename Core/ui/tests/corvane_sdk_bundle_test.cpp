// The kit's own images, looked up in its resource bundle.

#include "Core/ui/corvane_sdk_bundle.h"

#include <gtest/gtest.h>

namespace core {
namespace {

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

TEST(CorvaneSDKBundleTest, AMissingImageIsNoneAndStopsTheProcessWhereItIsRequired) {
  EXPECT_EQ(kitImage("no-such-image"), std::nullopt);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(requiredKitImage("no-such-image"), "image \"no-such-image\" is missing");
}

}  // namespace
}  // namespace core
