// Editing a text field through the X server's keyboard, a key at a time:
// moves, selection, deletion and the desktop's clipboard, and the selection
// and caret on screen.

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text/text_editing.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/row_name.h"

namespace platform::window::testing {
namespace {

// One field; its text is mirrored for the test.
struct Form {
  std::string* mirror;
  ui::View body() const {
    auto text = ui::useState(std::string());
    *mirror = text.get();
    return ui::VStack({ui::TextField("Name", text.binding())
                           .frame(280, 40)
                           .accessibilityIdentifier("field"),
                       ui::Spacer()})
        .padding(20);
  }
};

class TextEditingThroughX : public XWindowFixture {
 protected:
  // Opens the form, clicks the field and types `typed` into it.
  void openAndType(const std::string& title, const std::string& typed) {
    hosted = std::make_shared<ui::controllers::HostingController>(Form{&text});
    ASSERT_NO_FATAL_FAILURE(openAndClickField(hosted, title, "field"));
    ASSERT_TRUE(typeThroughX(typed));
    ASSERT_EQ(text, typed);
  }

  ui::Node* field() { return textField(*hosted, "field"); }

  // Presses the keys, each of which hands the field one edit, and waits
  // until the window handed on all of them.
  bool editThroughX(const std::vector<std::string>& keys) {
    const std::size_t before = textEvents().size();
    keysThroughX(keys);
    return waitFor([&] { return textEvents().size() >= before + keys.size(); });
  }

  std::string text;
  std::shared_ptr<ui::controllers::HostingController> hosted;
};

struct EditCase {
  std::string name;
  std::string typed;
  // xdotool's key names, one edit each.
  std::vector<std::string> keys;
  std::string text;
  std::size_t caret;
  std::string selected;
};

void PrintTo(const EditCase& row, std::ostream* os) {
  *os << row.name;
}

class EditingKeys : public TextEditingThroughX, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditingKeys, EditTheFocusedFieldWhereTheCaretIs) {
  const auto& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(openAndType("text-editing-" + row.name, row.typed));
  ASSERT_TRUE(editThroughX(row.keys));
  EXPECT_EQ(text, row.text);
  ui::Node* node = field();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(hosted->tree()->keyboardFocus(), node);
  EXPECT_EQ(ui::TextFieldImpl::caret(*node), row.caret);
  EXPECT_EQ(ui::selectedText(*window), row.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditingKeys,
    ::testing::Values(
        EditCase{"LeftMovesBackACharacter", "abcd", {"Left", "Left", "x"}, "abxcd", 3, ""},
        EditCase{"RightMovesOnACharacter", "abcd", {"Home", "Right", "x"}, "axbcd", 2, ""},
        EditCase{"HomeAndEnd", "bcd", {"Home", "a", "End", "e"}, "abcde", 5, ""},
        EditCase{"DeleteRemovesTheNextCharacter", "abcd", {"Home", "Delete"}, "bcd", 0, ""},
        EditCase{"ShiftLeftSelects", "abcd", {"Left", "shift+Left", "shift+Left"}, "abcd", 1, "bc"},
        EditCase{"BackSpaceRemovesTheSelection",
                 "abcd",
                 {"Left", "shift+Left", "shift+Left", "BackSpace"},
                 "ad",
                 1,
                 ""},
        EditCase{"DeleteRemovesTheSelection",
                 "abcd",
                 {"Left", "Left", "shift+Left", "Delete"},
                 "acd",
                 1,
                 ""},
        EditCase{"TypingReplacesTheSelection", "abcd", {"Left", "shift+Home", "z"}, "zd", 1, ""},
        EditCase{
            "ShiftEndSelectsToTheEnd", "abcd", {"Home", "Right", "shift+End"}, "abcd", 4, "bcd"},
        EditCase{"LeftEndsASelectionAtItsStart",
                 "abcd",
                 {"shift+Left", "shift+Left", "Left", "x"},
                 "abxcd",
                 3,
                 ""},
        EditCase{"CtrlASelectsAll", "abcd", {"Left", "ctrl+a"}, "abcd", 4, "abcd"}),
    kit::testing::RowName());

// Cut, copy and paste go through the desktop's clipboard; a paste arrives
// when the clipboard answers, so each step waits for the text it gives.
TEST_F(TextEditingThroughX, CutCopyAndPasteGoThroughTheClipboard) {
  ASSERT_NO_FATAL_FAILURE(openAndType("text-editing-clipboard", "abcd"));
  ASSERT_TRUE(editThroughX({"ctrl+a", "ctrl+x"}));
  EXPECT_EQ(text, "");
  keysThroughX({"ctrl+v"});
  ASSERT_TRUE(waitFor([&] { return text == "abcd"; })) << text;
  // Copy leaves the text as it is; the copy goes in at the caret.
  ASSERT_TRUE(editThroughX({"Left", "Left", "shift+Left"}));
  keysThroughX({"ctrl+c"});
  ASSERT_TRUE(editThroughX({"End"}));
  keysThroughX({"ctrl+v"});
  ASSERT_TRUE(waitFor([&] { return text == "abcdb"; })) << text;
  EXPECT_EQ(hosted->tree()->keyboardFocus(), field());
}

// A paste far past the length cap fills the field up to it, as one line
// without control characters; a full field takes no more keys until one
// is deleted.
TEST_F(TextEditingThroughX, APasteInsertsWhatFitsAndAFullFieldTakesNoMoreKeys) {
  hosted = std::make_shared<ui::controllers::HostingController>(Form{&text});
  ASSERT_NO_FATAL_FAILURE(openAndClickField(hosted, "text-editing-cap", "field"));
  // Each line is "abc " in the field: the tab and the escape go, the line
  // break becomes a space.
  // A quarter of a megabyte: 32 times what fits.
  std::string pasted;
  for (std::size_t i = 0; i < 32 * ui::kMaximumTextLength / 4; ++i) pasted += "ab\tc\x1B\r\n";
  std::string full;
  for (std::size_t i = 0; i < ui::kMaximumTextLength / 4; ++i) full += "abc ";
  gdk_clipboard_set_text(gdk_display_get_clipboard(gdk_display_get_default()), pasted.c_str());
  keysThroughX({"ctrl+v"});
  ASSERT_TRUE(waitFor([&] { return !text.empty(); }));
  // Compared whole but not printed: a failure would print a megabyte.
  EXPECT_EQ(text.size(), full.size());
  EXPECT_TRUE(text == full);

  ASSERT_TRUE(typeThroughX("x"));
  EXPECT_TRUE(text == full);
  ASSERT_TRUE(editThroughX({"BackSpace", "x"}));
  EXPECT_TRUE(text == full.substr(0, full.size() - 1) + "x");
}

// What the window is handed to type goes in as valid UTF-8, without NUL.
TEST_F(TextEditingThroughX, TypedTextIsValidUtf8WithoutControlCharacters) {
  ASSERT_NO_FATAL_FAILURE(openAndType("text-editing-repair", "a"));
  desktop->typeText(std::string("b\0c\xFF\x01", 5));
  EXPECT_EQ(text, "abc\uFFFD");
}

// What a person sees: the window shows what the painter paints, the
// selection in the selection colour behind the selected characters.
TEST_F(TextEditingThroughX, TheSelectionShowsBehindTheSelectedText) {
  ASSERT_NO_FATAL_FAILURE(openAndType("text-editing-shown", "abcdefgh"));
  const int before = desktop->paintedFrames();
  ASSERT_TRUE(editThroughX({"shift+Home"}));
  ASSERT_TRUE(waitFor([&] { return desktop->paintedFrames() > before && desktop->isIdle(); }));
  const auto shot = screenshot();
  EXPECT_EQ(pixelsApartFromTheHeadlessPaint(shot), 0);

  ui::Node* node = field();
  ASSERT_NE(node, nullptr);
  const ui::Rect frame = frameInWindow(*hosted, *node);
  const ui::Rect line = frameInWindow(*hosted, *node->child(0));
  // The field's background past its text, and the selection over it.
  const auto background =
      shot.pixel(static_cast<int>(frame.maxX()) - 4, static_cast<int>(frame.midY()));
  const platform::Color selection =
      ui::selectionColor(node->environment().get<ui::ColorSchemeKey>());
  auto over = [&](int channel, double colour) {
    return static_cast<std::uint8_t>(
        std::lround(channel * (1 - selection.alpha) + 255 * colour * selection.alpha));
  };
  const ui::Pixel selected{over(background.red, selection.red),
                           over(background.green, selection.green),
                           over(background.blue, selection.blue), 255};
  int selectedPixels = 0;
  int selectedPastTheText = 0;
  for (int y = static_cast<int>(line.y); y < static_cast<int>(line.maxY()); ++y) {
    for (int x = static_cast<int>(frame.x); x < static_cast<int>(frame.maxX()); ++x) {
      if (!kit::testing::pixelNear(shot.pixel(x, y), selected, 3)) continue;
      ++selectedPixels;
      if (x > line.maxX() + 1) ++selectedPastTheText;
    }
  }
  // Most of the line's rectangle around the glyphs; nothing beyond the text.
  EXPECT_GT(selectedPixels, static_cast<int>(line.width * line.height / 3));
  EXPECT_EQ(selectedPastTheText, 0);
}

}  // namespace
}  // namespace platform::window::testing
