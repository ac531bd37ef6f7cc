/*
 * Hashes fonts and their sources from the same members that their equality compares, so equal
 * values hash alike.
 */
#include "public-api/sdk_font.h"

#include "public-api/hash_combine.h"

std::size_t std::hash<portica::FontSource>::operator()(
    const portica::FontSource& source) const noexcept {
  std::size_t seed = 0;
  portica::hashCombine(seed, source.location);
  portica::hashCombine(seed, source.fontFormat);
  return seed;
}

std::size_t std::hash<portica::SdkFont>::operator()(const portica::SdkFont& font) const noexcept {
  std::size_t seed = 0;
  portica::hashCombine(seed, font.name);
  // Sources are mixed in list order, matching the vector's equality, which also depends on order.
  for (const auto& source : font.source) portica::hashCombine(seed, source);
  return seed;
}
