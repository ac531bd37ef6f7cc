#pragma once
// Four-character codes name pixel formats and media subtypes ('BGRA',
// '420f', 'YUYV'): the first character is the most significant byte, so a
// code reads as its text when printed.

#include <cstdint>
#include <string>

namespace platform {

using FourCharCode = std::uint32_t;

constexpr FourCharCode fourCharCode(const char (&text)[5]) {
  return (static_cast<FourCharCode>(static_cast<unsigned char>(text[0])) << 24) |
         (static_cast<FourCharCode>(static_cast<unsigned char>(text[1])) << 16) |
         (static_cast<FourCharCode>(static_cast<unsigned char>(text[2])) << 8) |
         static_cast<FourCharCode>(static_cast<unsigned char>(text[3]));
}

// The four characters; a code that is no printable text is written as its
// decimal number.
std::string fourCharCodeText(FourCharCode code);

// Pixel formats of pixel buffers.
inline constexpr FourCharCode kPixelFormat32BGRA = fourCharCode("BGRA");
inline constexpr FourCharCode kPixelFormat32ARGB = 32;

}  // namespace platform
