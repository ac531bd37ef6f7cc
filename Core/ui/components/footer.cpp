/*
 * Picks one of three layouts from the branding variant: the maker's logo alone, an integrator's
 * logo with the fixed words and the maker's logo, or an integrator's name joined to those words.
 * Text colour and font come from the environment, and the finished line is hidden from
 * accessibility as a whole.
 */
#include "Core/ui/components/footer.h"

#include <optional>

#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/media/declarative_image.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"
#include "public-api/theme_tokens.h"

namespace core {

namespace ui = platform::ui;

namespace {

constexpr double kRowSpacing = 5;

// At its own size; nothing while the kit's resources lack the image.
ui::View makerLogo() {
  auto logo = kitImage("pralix-marketing-logo");
  return logo ? ui::View(*logo) : ui::EmptyView();
}

}  // namespace

ui::View Footer::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const auto fontFamily = ui::useEnvironment<FontFamilyKey>();
  // Captures by reference, which holds because it is called only while body() runs.
  const auto footerText = [&](std::string text) {
    return ui::Text(std::move(text))
        .font(pralixFooterText(fontFamily))
        .foregroundColor(theme.color(portica::ColorTokens::contentColorSubtle));
  };
  const auto row = [](std::vector<ui::View> children) {
    return ui::HStack({.alignment = ui::VerticalAlignment::center, .spacing = kRowSpacing},
                      std::move(children));
  };

  // The result for plain branding; a cobranded footer replaces it below.
  ui::View content = makerLogo();
  if (const auto* cobranded = std::get_if<Cobranded>(&branding)) {
    if (const auto* logo = std::get_if<Logo>(&cobranded->cobranding)) {
      // An empty image (no pixels) shows nothing in its place.
      const auto image = platform::declarativeImage(logo->image);
      // Without an image the words and the maker's logo still appear.
      content =
          row({image ? ui::View(*image) : ui::EmptyView(), footerText(poweredByText), makerLogo()});
    } else {
      // Not a Logo, so it must be Text: a third kind of cobranding would make this std::get throw.
      const auto& name = std::get<Text>(cobranded->cobranding).name;
      content = row({footerText(name + " " + poweredByText), makerLogo()});
    }
  }
  return content.accessibilityHidden(true);
}

}  // namespace core
