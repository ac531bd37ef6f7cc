#pragma once
// Core's fixed palette, the building blocks of its adaptive colours. Each is
// made once, on first read, from "#" and six hex digits (`neutralWhite` is
// the platform's white). `neutralWhite`, `error300` and `success300` are for
// native modules too.

#include "platform/graphics/color.h"

namespace core {

struct Palette {
  Palette() = delete;

  static const platform::Color& primary500();
  static const platform::Color& neutral100();
  static const platform::Color& neutral200();
  static const platform::Color& neutral300();
  static const platform::Color& neutral400();
  static const platform::Color& neutral500();
  static const platform::Color& neutral600();
  static const platform::Color& neutral700();
  static const platform::Color& neutral800();
  static const platform::Color& neutral900();
  static const platform::Color& neutral1000();
  static const platform::Color& neutralWhite();
  static const platform::Color& info100();
  static const platform::Color& info300();
  // The same value as primary500, kept apart.
  static const platform::Color& info500();
  static const platform::Color& warning100();
  static const platform::Color& warning300();
  static const platform::Color& warning500();
  static const platform::Color& warning700();
  static const platform::Color& error100();
  static const platform::Color& error300();
  static const platform::Color& error500();
  static const platform::Color& error700();
  static const platform::Color& success100();
  static const platform::Color& success300();
  static const platform::Color& success500();
};

}  // namespace core
