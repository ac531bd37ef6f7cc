/*
 * Turns an input event and the current text, caret and anchor into the next state, passed by value
 * so that calls share nothing. applyTextInput first pulls both offsets onto character starts
 * within the text, so that replaceSelection cuts between whole characters. Insertion and both
 * deletions end in replaceSelection; a deletion without a selection first makes one by moving the
 * anchor. Moves change only the offsets.
 */
#include "platform/ui/text/text_editing.h"

#include <string_view>
#include <vector>

#include "platform/graphics/hex_scan.h"
#include "platform/text/unicode.h"

namespace platform::ui {
namespace {

bool isContinuationByte(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The user-perceived character boundary before the offset (0 at the start).
std::size_t previousBoundary(const std::string& text, std::size_t offset) {
  // The views must point into `text`, as pointer differences give the byte offsets. For "e" with a
  // combining accent (3 bytes), offsets 1 to 3 all give 0.
  std::size_t previous = 0;
  for (std::string_view character : userPerceivedCharacters(text)) {
    const auto start = static_cast<std::size_t>(character.data() - text.data());
    if (start >= offset) break;
    previous = start;
  }
  return previous;
}

// The user-perceived character boundary after the offset (the end at most).
std::size_t nextBoundary(const std::string& text, std::size_t offset) {
  for (std::string_view character : userPerceivedCharacters(text)) {
    const auto end = static_cast<std::size_t>(character.data() - text.data()) + character.size();
    if (end > offset) return end;
  }
  return text.size();
}

// Code points; a byte that is not valid UTF-8 counts as one.
std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) count += isContinuationByte(byte) ? 0 : 1;
  return count;
}

TextEditingState replaceSelection(TextEditingState state, const std::string& with) {
  // The start must not lie past the end of the text, or replace throws. Replacing bytes 1 to 3 of
  // "hello" with "X" gives "hXlo", caret and anchor both at 2.
  const std::size_t start = state.selectionStart();
  state.text.replace(start, state.selectionEnd() - start, with);
  state.caret = state.anchor = start + with.size();
  return state;
}

// A move collapses a selection to its side, or moves the caret to `to`; with
// the selection extended the anchor stays where it was.
TextEditingState moved(TextEditingState state, std::size_t to, bool extends,
                       std::size_t collapsedTo) {
  if (extends) {
    state.caret = to;
  } else {
    state.caret = state.anchor = state.hasSelection() ? collapsedTo : to;
  }
  return state;
}

}  // namespace

std::string TextEditingState::selectedText() const {
  return text.substr(selectionStart(), selectionEnd() - selectionStart());
}

std::string insertableText(std::string_view text, std::size_t room) {
  std::string result;
  if (room == 0) return result;
  // Repaired first, so that each character has exactly one byte that is no continuation byte, the
  // one counted below.
  const std::string valid = validUtf8(text);
  std::size_t characters = 0;
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const auto byte = static_cast<unsigned char>(valid[i]);
    if (byte < 0x20 || byte == 0x7F) continue;
    if (!isContinuationByte(valid[i])) {
      // Checked only where a character starts, so the cut never splits one: with room 1, "éa"
      // keeps both bytes of "é". Skipped control characters use no room.
      if (characters == room) break;
      ++characters;
    }
    result += valid[i];
  }
  return result;
}

std::size_t characterStartAtOrBefore(const std::string& text, std::size_t offset) {
  // The end of the text counts as a boundary: in the two bytes of "é", offset 1 gives 0 and offset
  // 9 gives 2.
  offset = offset < text.size() ? offset : text.size();
  while (offset > 0 && offset < text.size() && isContinuationByte(text[offset])) --offset;
  return offset;
}

TextEditingState applyTextInput(TextEditingState state, const TextInputEvent& event) {
  state.caret = characterStartAtOrBefore(state.text, state.caret);
  state.anchor = characterStartAtOrBefore(state.text, state.anchor);
  const bool extends = event.extendsSelection;
  switch (event.kind) {
    case TextInputKind::insert: {
      // The selection gives its room to what replaces it.
      const std::size_t kept = characterCount(state.text) - characterCount(state.selectedText());
      // The sizes are unsigned, so subtracting from an overlong text would wrap to a huge room. A
      // full text with 10 characters selected has room for 10.
      const std::size_t room = kept < kMaximumTextLength ? kMaximumTextLength - kept : 0;
      std::string inserted = insertableText(event.text, room);
      // Input that was filtered away entirely keeps the selection, while an empty insertion
      // deletes it.
      if (inserted.empty() && !event.text.empty()) return state;
      return replaceSelection(std::move(state), inserted);
    }
    case TextInputKind::deleteBackward:
      // At offset 0 the anchor stays on the caret and nothing is erased.
      if (!state.hasSelection()) {
        // One UTF-8 character, as input methods expect of a backspace.
        state.anchor = characterStartAtOrBefore(state.text, state.caret - (state.caret > 0));
      }
      return replaceSelection(std::move(state), "");
    case TextInputKind::deleteForward:
      if (!state.hasSelection()) state.anchor = nextBoundary(state.text, state.caret);
      return replaceSelection(std::move(state), "");
    case TextInputKind::moveBackward:
      return moved(state, previousBoundary(state.text, state.caret), extends,
                   state.selectionStart());
    case TextInputKind::moveForward:
      return moved(state, nextBoundary(state.text, state.caret), extends, state.selectionEnd());
    case TextInputKind::moveToStart:
      return moved(state, 0, extends, 0);
    case TextInputKind::moveToEnd:
      return moved(state, state.text.size(), extends, state.text.size());
    case TextInputKind::selectAll:
      state.anchor = 0;
      state.caret = state.text.size();
      return state;
    case TextInputKind::commit:
      return state;
  }
  return state;
}

}  // namespace platform::ui
