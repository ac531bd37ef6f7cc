#pragma once
// Editing one line of text by text events: what a key does to the text, the
// caret and the selection. Offsets are bytes on character boundaries; moves
// and forward deletion go by user-perceived character, so an accented letter
// or a joined emoji is one step.
//
// What goes in is made fit for one line first: valid UTF-8 (a broken byte
// becomes U+FFFD) without control characters, and no more than
// kMaximumTextLength characters in all, so a huge paste inserts what fits and
// every later key stays cheap.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/input_events.h"

namespace platform::ui {

struct TextEditingState {
  std::string text;
  std::size_t caret = 0;
  // Where the selection began; the selection lies between it and the caret.
  std::size_t anchor = 0;

  std::size_t selectionStart() const { return anchor < caret ? anchor : caret; }
  std::size_t selectionEnd() const { return anchor < caret ? caret : anchor; }
  bool hasSelection() const { return anchor != caret; }
  std::string selectedText() const;
  bool operator==(const TextEditingState&) const = default;
};

// The most characters (code points) typing and pasting bring a text to. A
// text the owner made longer takes no more, but can be shortened.
inline constexpr std::size_t kMaximumTextLength = 4096;

// The text as it may be inserted: valid UTF-8 without C0 control
// characters or DEL, cut after `room` characters.
std::string insertableText(std::string_view text, std::size_t room);

// The state after the event; commit leaves it as it is. An insertion of
// which nothing may go in changes nothing.
TextEditingState applyTextInput(TextEditingState state, const TextInputEvent& event);

// The offset moved back to the start of the character it lies in, within
// the text.
std::size_t characterStartAtOrBefore(const std::string& text, std::size_t offset);

}  // namespace platform::ui
