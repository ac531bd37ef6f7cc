/*
 * Draws a PIN as a row of cells in a rounded box, with a button that switches between masked and
 * plain characters. Each evaluation of body() splits the PIN into characters, derives one text per
 * cell, and uses those texts for both the screen and the spoken value. A repeating timer blinks
 * the cursor; it learns how far entry has got through a shared Progress object that body()
 * refreshes each time. The PIN itself is only read.
 */
#include "Core/ui/components/pin_input.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/graphics/hex_scan.h"
#include "platform/ui/animation.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/warning.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;
using portica::ColorTokens;

namespace {

constexpr double kBoxHeight = 64;
constexpr double kRevealSide = 24;
constexpr double kCellSpacing = 20;
// One step of the blink: the cursor is shown for 600 ms and hidden for 600 ms, so a full cycle
// takes 1.2 seconds.
constexpr auto kBlinkInterval = std::chrono::milliseconds(600);
constexpr const char* kPlaceholder = "-";
constexpr const char* kBullet = "\u2022";

// What the blink timer, made once on appear, reads of the latest evaluation.
struct Progress {
  std::size_t entered = 0;
  std::size_t length = 0;
};

}  // namespace

PINInput::ViewState::ViewState(std::string pin, long long pinLength)
    : pin_(std::move(pin)), pinLength_(std::clamp(pinLength, 0LL, kMaximumPINLength)) {
  // Compares the clamped member with the raw parameter: 20 is stored as 12 and -1 as 0, each with
  // a warning, while 6 passes silently.
  if (pinLength_ != pinLength) {
    ui::controllers::logWarning("A PIN input of " + std::to_string(pinLength) + " cells shows " +
                                std::to_string(pinLength_) + ".");
  }
}

ui::View PINInput::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const auto family = ui::useEnvironment<FontFamilyKey>();
  const auto localize = ui::useEnvironment<ui::LocalizerKey>();
  auto isSecure = ui::useState(true);
  auto cursorVisible = ui::useState(true);
  // The state holds a pointer, so body() can update the object behind it without setting the
  // state, which would ask for another evaluation. The timer's closure shares the same object and
  // so sees current numbers, not those from when it was made.
  auto progress = ui::useState(std::make_shared<Progress>()).get();

  // Cells count user-perceived characters: an accented letter or an emoji
  // takes one cell.
  const std::vector<std::string_view> characters = platform::userPerceivedCharacters(state.pin());
  // May exceed the number of cells, as the PIN's length is not limited; the loops below stop at
  // length, so surplus characters are not shown.
  const std::size_t entered = characters.size();
  const auto length = static_cast<std::size_t>(state.pinLength());
  *progress = {entered, length};

  const platform::Color base = theme.color(ColorTokens::contentColorBase);
  const platform::Color subtle = theme.color(ColorTokens::contentColorSubtle);
  std::vector<std::string> cellTexts;
  cellTexts.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    // For the PIN "12" with 4 cells, the masked texts are two bullets and two dashes; revealed,
    // they are 1, 2 and two dashes.
    if (i >= entered) {
      cellTexts.emplace_back(kPlaceholder);
    } else if (isSecure.get()) {
      cellTexts.emplace_back(kBullet);
    } else {
      // The views point into the PIN held by the state, so the cell gets its own copy of the
      // character.
      cellTexts.emplace_back(characters[i]);
    }
  }
  struct Cell {
    std::string text;
    platform::Color color;
  };
  // The cursor is the first empty cell's placeholder, blinking to clear.
  auto cells = std::make_shared<std::vector<Cell>>();
  for (std::size_t i = 0; i < length; ++i) {
    // With 2 of 4 entered, cells 0 and 1 take the base colour, cell 3 the subtle one, and cell 2,
    // the cursor, alternates between subtle and clear. When all are filled, no index equals
    // entered and there is no cursor.
    const platform::Color color = i < entered           ? base
                                  : i > entered         ? subtle
                                  : cursorVisible.get() ? subtle
                                                        : platform::Color::clear;
    cells->push_back({cellTexts[i], color});
  }
  const ui::Font cellFont = pralixPINCharacter(family);
  // The row takes all the width it can get, which centres the cells in it and pushes the reveal
  // button to the trailing edge.
  ui::View row =
      ui::HStack(
          {.spacing = kCellSpacing},
          {ui::ForEach(static_cast<long>(length),
                       [cells, cellFont](long i) {
                         const Cell& cell = (*cells)[static_cast<std::size_t>(i)];
                         return ui::Text(cell.text).font(cellFont).foregroundColor(cell.color);
                       })})
          .frame({.maxWidth = std::numeric_limits<double>::infinity()});

  // A missing image leaves the button empty rather than failing.
  ui::View revealImage;
  // The icon shows what a tap will do: "show" while masked, "hide" while revealed. Template
  // rendering lets the foreground colour tint it.
  if (auto image = kitImage(isSecure.get() ? "show" : "hide")) {
    revealImage = ui::View(image->renderingMode(ui::TemplateRenderingMode::template_).resizable())
                      .aspectRatio(std::nullopt, ui::ContentMode::fit)
                      .foregroundColor(base);
  }
  ui::View reveal =
      ui::Button([isSecure] { isSecure.set(!isSecure.get()); },
                 // The whole frame takes the tap, whatever the
                 // image's proportions (or a missing image).
                 revealImage.frame(kRevealSide, kRevealSide).contentShape(ui::Rectangle()))
          .padding(ui::Edge::trailing, pralixContentSpacingMedium)
          .accessibilityHidden(true);

  // Built from the cell texts and not from the PIN, so while the input is masked a screen reader
  // gets bullets instead of the characters. The separator goes in before each text but the first.
  std::string spokenValue;
  for (const std::string& text : cellTexts) {
    if (!spokenValue.empty()) spokenValue += ' ';
    spokenValue += text;
  }
  const platform::Color border =
      state.pin().empty() ? subtle : theme.color(ColorTokens::borderColorInputActive);
  // The outline is the lower layer and alone has the fixed height; cells and button lie over it.
  // Accessibility treats the whole as one element, so the parts are not read one by one.
  return ui::ZStack({.alignment = ui::Alignment::trailing()},
                    {
                        ui::RoundedRectangle(pralixCornerRadiusLarge)
                            .strokeBorder(border)
                            .frame(std::nullopt, kBoxHeight),
                        ui::HStack({.spacing = 0}, {std::move(row), std::move(reveal)})
                            .padding(ui::Edge::leading, pralixContentSpacingMedium),
                    })
      .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
      .accessibilityLabel(localize("PIN", "Localizable"))
      .accessibilityValue(spokenValue)
      .accessibilityIdentifier("pin-input")
      .onTimer(kBlinkInterval,
               [progress, cursorVisible] {
                 // Stops the blinking once every cell is filled, and also covers zero cells, where
                 // 0 >= 0 holds.
                 if (progress->entered >= progress->length) return;
                 ui::withAnimation(ui::Animation::easeInOut(0.1),
                                   [&] { cursorVisible.set(!cursorVisible.get()); });
               })
      .onChange<std::size_t>(entered, [cursorVisible](const std::size_t&, const std::size_t&) {
        // Typing or deleting may happen in the clear half of a blink; this makes the cursor
        // visible at its new cell at once. It reacts to the number of characters, so swapping one
        // for another does not trigger it.
        cursorVisible.set(true);
      });
}

}  // namespace core
