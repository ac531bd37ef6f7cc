/*
 * Checks, repairs and converts UTF-8 with GLib. Text is cut at its NUL characters before GLib sees
 * it, and the results are joined again with the NULs put back. Decoding to code points validates
 * first and the conversion to UTF-16 builds on it, so invalid input gives an empty optional from
 * both. Decomposition validates too but hands invalid text back as it came, which leaves the
 * equality test comparing bytes.
 */
#include "platform/text/unicode.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// The cast matters where char is signed: there 0xC3 would be negative and pass as below 0x80.
bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// GLib reads U+0000 as the end of the text, so text is handed to it in the
// pieces between NUL characters; a NUL neither decomposes nor reorders, so
// normalising the pieces apart gives the same result.
template <class F>
void forEachPieceBetweenNuls(std::string_view text, F&& piece) {
  // "a\0b" yields "a" with true, then "b" with false. Text ending in NUL yields a last empty
  // piece, and empty text yields one empty piece, so the callback runs at least once.
  while (true) {
    const auto nul = text.find('\0');
    piece(text.substr(0, nul), nul != std::string_view::npos);
    if (nul == std::string_view::npos) return;
    text.remove_prefix(nul + 1);
  }
}

struct GFree {
  void operator()(gchar* text) const { g_free(text); }
};

}  // namespace

bool isValidUtf8(std::string_view text) {
  bool valid = true;
  forEachPieceBetweenNuls(text, [&](std::string_view piece, bool) {
    valid = valid && g_utf8_validate_len(piece.data(), piece.size(), nullptr);
  });
  return valid;
}

std::string validUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  forEachPieceBetweenNuls(text, [&](std::string_view piece, bool endsWithNul) {
    if (g_utf8_validate_len(piece.data(), piece.size(), nullptr)) {
      result += piece;
    } else {
      // GLib allocates the repaired copy, so it has to go back through g_free.
      const std::unique_ptr<gchar, GFree> valid(
          g_utf8_make_valid(piece.data(), static_cast<gssize>(piece.size())));
      result += valid.get();
    }
    if (endsWithNul) result.push_back('\0');
  });
  return result;
}

std::optional<std::u32string> unicodeScalars(std::string_view utf8) {
  if (!isValidUtf8(utf8)) return std::nullopt;
  std::u32string result;
  // A code point takes at least one byte, so the byte count is an upper bound.
  result.reserve(utf8.size());
  forEachPieceBetweenNuls(utf8, [&](std::string_view piece, bool endsWithNul) {
    // g_utf8_next_char takes the length from the lead byte without checking it, so the validation
    // above must come first.
    for (const char* p = piece.data(); p < piece.data() + piece.size(); p = g_utf8_next_char(p)) {
      result.push_back(static_cast<char32_t>(g_utf8_get_char(p)));
    }
    if (endsWithNul) result.push_back(U'\0');
  });
  return result;
}

std::optional<std::u16string> utf16(std::string_view utf8) {
  const auto scalars = unicodeScalars(utf8);
  if (!scalars) return std::nullopt;
  std::u16string result;
  result.reserve(scalars->size());
  for (const char32_t scalar : *scalars) {
    if (scalar < 0x10000) {
      result.push_back(static_cast<char16_t>(scalar));
    } else {
      // U+1F600 less 0x10000 is 0xF600: its high part 0x3D gives 0xD83D, its low ten bits 0x200
      // give 0xDE00.
      result.push_back(static_cast<char16_t>(0xD800 + ((scalar - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((scalar - 0x10000) & 0x3FF)));
    }
  }
  return result;
}

std::optional<std::string> utf8(std::u16string_view utf16) {
  std::string result;
  result.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t scalar = utf16[i];
    if (scalar >= 0xD800 && scalar < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] < 0xE000) {
      // The increment consumes the low surrogate, so the loop does not meet it again as an
      // unpaired one.
      scalar = 0x10000 + ((scalar - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (scalar >= 0xD800 && scalar < 0xE000) {
      return std::nullopt;
    }
    char buffer[6];
    // g_unichar_to_utf8 writes no terminator; its return value is the number of bytes to append.
    result.append(buffer, g_unichar_to_utf8(static_cast<gunichar>(scalar), buffer));
  }
  return result;
}

std::string canonicalDecomposition(std::string_view utf8) {
  // Nothing below U+0080 decomposes: the usual case needs no copy into GLib.
  if (isAscii(utf8) || !isValidUtf8(utf8)) return std::string(utf8);
  std::string result;
  result.reserve(utf8.size() + 8);
  forEachPieceBetweenNuls(utf8, [&](std::string_view piece, bool endsWithNul) {
    const std::unique_ptr<gchar, GFree> normalized(
        g_utf8_normalize(piece.data(), static_cast<gssize>(piece.size()), G_NORMALIZE_NFD));
    if (normalized) {
      result += normalized.get();
    } else {
      result += piece;
    }
    if (endsWithNul) result.push_back('\0');
  });
  return result;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Both sides must be ASCII for this shortcut: the Kelvin sign U+212A decomposes to a plain "K",
  // so ASCII text can equal text that is not.
  if (isAscii(a) && isAscii(b)) return false;
  return canonicalDecomposition(a) == canonicalDecomposition(b);
}

}  // namespace platform
