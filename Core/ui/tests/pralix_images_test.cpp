// The logo names and the layout constants the components share.

#include "Core/ui/theme/pralix_images.h"

#include <gtest/gtest.h>

#include "Core/ui/theme/layout_constants.h"

namespace core {
namespace {

TEST(PralixImages, RawValuesInCaseOrder) {
  using platform::rawValue;
  EXPECT_EQ(
      platform::allCases<PralixImages>(),
      (std::array{PralixImages::pralixLogoGrey, PralixImages::pralixLogoWhite,
                  PralixImages::pralixMarketingLogoGrey, PralixImages::pralixMarketingLogoWhite}));
  EXPECT_EQ(rawValue(PralixImages::pralixLogoGrey), "pralix-logo-grey");
  EXPECT_EQ(rawValue(PralixImages::pralixLogoWhite), "pralix-logo-white");
  EXPECT_EQ(rawValue(PralixImages::pralixMarketingLogoGrey), "pralix-marketing-logo-grey");
  EXPECT_EQ(rawValue(PralixImages::pralixMarketingLogoWhite), "pralix-marketing-logo-white");
  EXPECT_EQ(platform::fromRawValue<PralixImages>("pralix-logo-grey"), PralixImages::pralixLogoGrey);
  EXPECT_EQ(platform::fromRawValue<PralixImages>("Pralix-logo-grey"), std::nullopt);
  EXPECT_EQ(platform::fromRawValue<PralixImages>("pralix-marketing-logo"), std::nullopt);
}

TEST(LayoutConstants, ExtraLargeIsTheLargeSpacingAndXLargeIs32) {
  EXPECT_EQ(pralixContentSpacingExtraLarge, 24);
  EXPECT_EQ(pralixContentSpacingExtraLarge, pralixContentSpacingLarge);
  EXPECT_EQ(pralixContentSpacingXLarge, 32);
  EXPECT_EQ(pralixHorizontal, (platform::ui::EdgeInsets{0, 24, 0, 24}));
  EXPECT_EQ(videoMediaContainerAspectRatio, 16.0 / 9.0);
}

}  // namespace
}  // namespace core
