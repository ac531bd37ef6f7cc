/*
 * Tests canonical equivalence by bringing both texts to one decomposed form and comparing the
 * resulting bytes. UTF-8 is decoded to code points, each is expanded by the Hangul rule or the
 * sorted tables, runs of combining marks are put in class order, and the result is encoded again.
 * Ordering must follow the expansion of the whole text, since marks from neighbouring code points
 * can fall into one run. ASCII text skips all of this because it is already its own decomposition.
 */
#include "Core/foundation/unicode_normalization.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "Core/foundation/unicode_normalization_data.h"

namespace core::unicode {

namespace {

// Hangul syllables decompose by rule rather than by table.
constexpr char32_t hangulSBase = 0xAC00;
constexpr char32_t hangulLBase = 0x1100;
constexpr char32_t hangulVBase = 0x1161;
// One below the first trailing consonant, so that a trailing index of 0 can mean "none".
constexpr char32_t hangulTBase = 0x11A7;
constexpr char32_t hangulTCount = 28;
// 588 syllables share a leading consonant: 21 vowels times 28 trailing choices.
constexpr char32_t hangulNCount = 21 * hangulTCount;
constexpr char32_t hangulSCount = 19 * hangulNCount;

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Each lead byte gives the sequence length, its own payload bits and the smallest value that
// length may encode; every continuation byte then adds six bits.
std::optional<std::u32string> decodeUtf8(std::string_view text) {
  std::u32string result;
  // A code point takes at least one byte, so the byte count is an upper bound.
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      cp = lead & 0x1F;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      cp = lead & 0x0F;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      cp = lead & 0x07;
      minimum = 0x10000;
    } else {
      return std::nullopt;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is never read past it.
    if (i + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 yields 0, below the 0x80 a two-byte sequence must
    // reach.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    result.push_back(cp);
    i += static_cast<std::size_t>(length);
  }
  return result;
}

namespace {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Binary search, which relies on the table being sorted by code point.
const CanonicalDecomposition* findDecomposition(char32_t cp) {
  const auto* begin = canonicalDecompositions;
  const auto* end = canonicalDecompositions + canonicalDecompositionCount;
  const auto* it = std::lower_bound(
      begin, end, cp, [](const CanonicalDecomposition& d, char32_t c) { return d.codePoint < c; });
  return it != end && it->codePoint == cp ? it : nullptr;
}

// Finds the first range ending at or after the code point, then checks that it also starts by
// then. A code point in a gap between ranges gets class 0.
std::uint8_t combiningClass(char32_t cp) {
  const auto* begin = combiningClassRanges;
  const auto* end = combiningClassRanges + combiningClassRangeCount;
  const auto* it = std::lower_bound(
      begin, end, cp, [](const CombiningClassRange& r, char32_t c) { return r.last < c; });
  return it != end && it->first <= cp ? it->value : 0;
}

// Recurses because a table entry holds one level only: U+1E69 gives U+1E63 and U+0307, and U+1E63
// in turn gives "s" and U+0323.
void decompose(char32_t cp, std::vector<char32_t>& out) {
  if (cp >= hangulSBase && cp < hangulSBase + hangulSCount) {
    // For U+AC01 the index is 1, giving U+1100, U+1161 and, with t = 1, U+11A8.
    const char32_t index = cp - hangulSBase;
    out.push_back(hangulLBase + index / hangulNCount);
    out.push_back(hangulVBase + (index % hangulNCount) / hangulTCount);
    if (const char32_t t = index % hangulTCount; t != 0) out.push_back(hangulTBase + t);
    return;
  }
  if (const auto* mapping = findDecomposition(cp)) {
    decompose(mapping->first, out);
    if (mapping->second != 0) decompose(mapping->second, out);
    return;
  }
  out.push_back(cp);
}

}  // namespace

std::string canonicallyDecomposed(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  const auto codePoints = decodeUtf8(text);
  if (!codePoints) return std::string(text);

  std::vector<char32_t> decomposed;
  decomposed.reserve(codePoints->size());
  for (char32_t cp : *codePoints) decompose(cp, decomposed);

  // Canonical ordering: each run of combining marks sorted, stably, by class.
  auto runStart = decomposed.begin();
  while (runStart != decomposed.end()) {
    // A class 0 code point is a boundary that marks never move across.
    if (combiningClass(*runStart) == 0) {
      ++runStart;
      continue;
    }
    auto runEnd = std::find_if(runStart, decomposed.end(),
                               [](char32_t cp) { return combiningClass(cp) == 0; });
    // U+0307 (class 230) before U+0323 (class 220) is swapped. Marks of equal class must keep
    // their order, which is significant, hence the stable sort.
    std::stable_sort(runStart, runEnd,
                     [](char32_t a, char32_t b) { return combiningClass(a) < combiningClass(b); });
    runStart = runEnd;
  }

  std::string result;
  result.reserve(text.size() + 8);
  for (char32_t cp : decomposed) appendUtf8(result, cp);
  return result;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // Both must be ASCII for this shortcut: the Kelvin sign U+212A decomposes to plain "K", so a
  // mixed pair can still be equal.
  if (isAscii(a) && isAscii(b)) return false;
  return canonicallyDecomposed(a) == canonicallyDecomposed(b);
}

}  // namespace core::unicode
