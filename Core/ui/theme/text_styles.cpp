/*
 * Turns an optional family name into a font for each of the kit's text styles. Every style
 * function passes its fixed size, weight and scaling style to one helper, which asks
 * customFontFamily whether the name can be used and otherwise takes the system font. No answer is
 * kept here between calls, so each call judges the family afresh.
 */
#include "Core/ui/theme/text_styles.h"

#include <algorithm>
#include <string_view>

#include "design-tokens/font_tokens.h"
#include "platform/ui/text/font_registration.h"

namespace core {

namespace ui = platform::ui;
using platform::FontWeight;
using ui::FontTextStyle;

namespace {

std::string_view trimSpacesAndTabs(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Without this return a blank text would hand substr the position npos, which throws.
  if (first == std::string_view::npos) return {};
  // For "  Abc " the first kept index is 2 and the last is 4, so the length is 4 - 2 + 1 = 3.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // Folds ASCII letters only: 'A' (65) plus 32 is 'a' (97). Bytes of other letters must match
  // exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  // The sizes are compared first because std::equal takes no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// A custom family scales with its text style. The system font is sized once,
// when it is made, for the process's text size: that is always the default
// size here, at which the scaling leaves the style's size as it is.
ui::Font textStyle(const std::optional<std::string>& family, double size, FontWeight weight,
                   FontTextStyle style) {
  if (auto custom = customFontFamily(family)) {
    return ui::Font::custom(std::move(*custom), size, style).withWeight(weight);
  }
  return ui::Font::system(size, weight);
}

}  // namespace

std::optional<std::string> customFontFamily(const std::optional<std::string>& family) {
  if (!family) return std::nullopt;
  const std::string_view trimmed = trimSpacesAndTabs(*family);
  if (trimmed.empty()) return std::nullopt;
  // Tested before the font lookup, so the tokens' family gives the system font even where a font
  // of that name exists.
  if (equalIgnoringCase(trimmed, tokenry::FontTokens::fontFamilySans())) return std::nullopt;
  // Looks up the name as given; the trimmed text serves only the two tests above.
  if (!ui::fontNameExists(*family)) return std::nullopt;
  return family;
}

ui::Font pralixBody(const std::optional<std::string>& family) {
  return textStyle(family, 16, FontWeight::regular, FontTextStyle::body);
}
ui::Font pralixBodyBold(const std::optional<std::string>& family) {
  return textStyle(family, 16, FontWeight::bold, FontTextStyle::body);
}
ui::Font pralixTitle(const std::optional<std::string>& family) {
  return textStyle(family, 30, FontWeight::bold, FontTextStyle::title);
}
ui::Font pralixSubtitle(const std::optional<std::string>& family) {
  return textStyle(family, 20, FontWeight::regular, FontTextStyle::title3);
}
ui::Font pralixBannerTitle(const std::optional<std::string>& family) {
  return textStyle(family, 14, FontWeight::bold, FontTextStyle::subheadline);
}
ui::Font pralixBannerBody(const std::optional<std::string>& family) {
  return textStyle(family, 14, FontWeight::regular, FontTextStyle::subheadline);
}
ui::Font pralixFooterText(const std::optional<std::string>& family) {
  return textStyle(family, 10, FontWeight::bold, FontTextStyle::caption2);
}
ui::Font pralixPINCharacter(const std::optional<std::string>& family) {
  return textStyle(family, 24, FontWeight::regular, FontTextStyle::title2);
}

}  // namespace core
