// The cost of a design token's colour, against the plain operations it is
// made of, in one run:
//   - a colour function on the default path (no override for its name),
//     against one lookup in a std::unordered_map<std::string, Color>.
//     Goal: at most twice the lookup;
//   - the same function with an override, against the override's colour,
//     parsed beforehand, read from an array at its token's place, as the
//     theme keeps its overrides (parsed once, when it is made; its colour
//     functions know their token). Goal: at most 1.5 times the read. Most of
//     the difference is the call into the shared library and the mode's
//     check, which the plain read does not make;
//   - reading a set from a TokensTheme, with and without overrides.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "design-tokens/button_tokens.h"
#include "design-tokens/hex_color.h"
#include "design-tokens/light.h"
#include "design-tokens/tokens_theme.h"
#include "platform/coding/raw_value.h"
#include "platform/graphics/color.h"
#include "public-api/theme.h"

namespace {

using portica::ColorTokens;
using portica::ThemeMode;

// A few overrides, as an integrator's theme lists them per mode.
std::map<ColorTokens, std::string> overrideColors() {
  return {{ColorTokens::backgroundColorBrandDefault, "#1A2B3C"},
          {ColorTokens::contentColorBase, "#0A0D11"},
          {ColorTokens::borderColorSeparator, "#E9EBEF"},
          {ColorTokens::backgroundColorMain, "#F3F5F9"}};
}

tokenry::TokensTheme themeWithOverrides() {
  portica::Theme theme;
  theme.lightColors = overrideColors();
  theme.darkColors = theme.lightColors;
  return tokenry::TokensTheme(theme).withMode(ThemeMode::light);
}

void BM_PlainMapLookup(benchmark::State& state) {
  // As many entries as a semantic table, under the same names.
  std::unordered_map<std::string, platform::Color> table;
  for (const auto& [name, colour] : tokenry::Light::allColors()) {
    table.emplace(name, colour);
  }
  const std::string name = "backgroundColorBrandDefault";
  for (auto _ : state) {
    benchmark::DoNotOptimize(table.find(name)->second);
  }
}
BENCHMARK(BM_PlainMapLookup);

// The override baseline: the integrator's colours parsed once, when the
// theme is made, in an array with one place per token, and one of them read
// at its token's place. The place is hidden from the compiler, so the read
// is made on every pass.
void BM_PreParsedOverrideRead(benchmark::State& state) {
  std::array<std::optional<platform::Color>, platform::rawValuesOf<ColorTokens>.size()> overrides;
  for (const auto& [token, text] : overrideColors()) {
    overrides[static_cast<std::size_t>(token)] = tokenry::colorFromHex(text);
  }
  std::size_t place = static_cast<std::size_t>(ColorTokens::backgroundColorBrandDefault);
  for (auto _ : state) {
    benchmark::DoNotOptimize(place);
    // A copy, as the colour function returns one.
    platform::Color color = *overrides[place];
    benchmark::DoNotOptimize(color);
  }
}
BENCHMARK(BM_PreParsedOverrideRead);

// Six hex digits read with std::from_chars: what a theme parsing its
// overrides pays per colour, once.
void BM_HexParse(benchmark::State& state) {
  const std::string text = "#1A2B3C";
  for (auto _ : state) {
    std::uint32_t value = 0;
    std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    benchmark::DoNotOptimize(platform::Color{((value >> 16) & 0xFF) / 255.0,
                                             ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0,
                                             1.0});
  }
}
BENCHMARK(BM_HexParse);

// Tokenry's own parser (grapheme-aware), paid once per override per theme.
void BM_TokenryHexParse(benchmark::State& state) {
  const std::string text = "#1A2B3C";
  for (auto _ : state) {
    benchmark::DoNotOptimize(tokenry::uiColorFromHex(text));
  }
}
BENCHMARK(BM_TokenryHexParse);

void BM_ColorFunctionDefault(benchmark::State& state) {
  const tokenry::ButtonTokens button = tokenry::TokensTheme().withMode(ThemeMode::light).button();
  for (auto _ : state) {
    benchmark::DoNotOptimize(button.buttonBackgroundColorPrimaryDefault());
  }
}
BENCHMARK(BM_ColorFunctionDefault);

// The theme lists overrides, none of them for this name.
void BM_ColorFunctionDefaultAmongOverrides(benchmark::State& state) {
  const tokenry::ButtonTokens button = themeWithOverrides().button();
  for (auto _ : state) {
    benchmark::DoNotOptimize(button.buttonContentColorPrimaryDefault());
  }
}
BENCHMARK(BM_ColorFunctionDefaultAmongOverrides);

void BM_ColorFunctionOverride(benchmark::State& state) {
  const tokenry::ButtonTokens button = themeWithOverrides().button();
  for (auto _ : state) {
    benchmark::DoNotOptimize(button.buttonBackgroundColorPrimaryDefault());
  }
}
BENCHMARK(BM_ColorFunctionOverride);

void BM_ThemeColorDefault(benchmark::State& state) {
  const tokenry::TokensTheme theme = tokenry::TokensTheme().withMode(ThemeMode::light);
  for (auto _ : state) {
    benchmark::DoNotOptimize(theme.color(ColorTokens::backgroundColorBrandDefault));
  }
}
BENCHMARK(BM_ThemeColorDefault);

void BM_SetRead(benchmark::State& state) {
  const tokenry::TokensTheme theme;
  for (auto _ : state) {
    benchmark::DoNotOptimize(theme.button());
  }
}
BENCHMARK(BM_SetRead);

void BM_SetReadWithOverrides(benchmark::State& state) {
  const tokenry::TokensTheme theme = themeWithOverrides();
  for (auto _ : state) {
    benchmark::DoNotOptimize(theme.button());
  }
}
BENCHMARK(BM_SetReadWithOverrides);

}  // namespace

BENCHMARK_MAIN();
