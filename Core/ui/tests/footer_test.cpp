// The footer: decoration only, "powered by" only in the co-branded forms,
// the co-brand's name joined to it, and a co-brand logo at its own size.

#include "Core/ui/components/footer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/cg_image.h"
#include "platform/ui/inspector.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// A logo of 60 x 24 pixels; at scale 2 it is 30 x 12 points.
platform::UIImage cobrandLogo(double scale) {
  std::vector<std::uint8_t> pixels(60 * 24 * 4, 0xFF);
  return platform::UIImage(platform::CGImage::make(60, 24, 60 * 4, std::move(pixels), true), scale);
}

std::vector<std::string> textsOf(ui::Node& root) {
  std::vector<std::string> texts;
  for (auto* node : ui::testing::findAll(root, "Text")) texts.push_back(ui::textContent(*node));
  return texts;
}

struct BrandingCase {
  std::string name;
  Footer::Branding branding;
  std::vector<std::string> texts;
};

class FooterBranding : public ::testing::TestWithParam<BrandingCase> {};

TEST_P(FooterBranding, ShowsItsTextsAndNothingToAScreenReader) {
  TestTree tree(Footer(GetParam().branding));
  ui::Inspector inspector(tree.tree);
  EXPECT_EQ(textsOf(tree.root()), GetParam().texts);
  EXPECT_TRUE(inspector.readingOrder().empty());
  EXPECT_TRUE(ui::accessibilityTree(tree.root()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Footer, FooterBranding,
    ::testing::Values(
        BrandingCase{"MakerAloneHasNoText", Footer::Pralix{}, {}},
        BrandingCase{
            "CobrandLogo", Footer::Cobranded{Footer::Logo{cobrandLogo(1)}}, {"powered by"}},
        BrandingCase{
            "CobrandName", Footer::Cobranded{Footer::Text{"Acme Bank"}}, {"Acme Bank powered by"}},
        // The space stays even without a name.
        BrandingCase{"EmptyCobrandName", Footer::Cobranded{Footer::Text{""}}, {" powered by"}},
        BrandingCase{"EmptyCobrandLogo",
                     Footer::Cobranded{Footer::Logo{platform::UIImage()}},
                     {"powered by"}}),
    kit::testing::RowName());

TEST(Footer, ShowsACobrandLogoAtItsOwnSize) {
  for (const double scale : {1.0, 2.0}) {
    // Narrower than the logo: it is neither scaled down nor clipped.
    TestTree tree(
        ui::View(Footer(Footer::Cobranded{Footer::Logo{cobrandLogo(scale)}})).frame(20, 8),
        {390, 844});
    auto* logo = ui::testing::findFirst(tree.root(), "Image");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->frame().size(), (ui::Size{60 / scale, 24 / scale}));
  }
}

TEST(Footer, SaysPoweredByWhateverItShows) {
  EXPECT_EQ(Footer(Footer::Pralix{}).poweredByText, "powered by");
  EXPECT_EQ(Footer(Footer::Cobranded{Footer::Text{"Acme"}}).poweredByText, "powered by");
}

}  // namespace
}  // namespace core
