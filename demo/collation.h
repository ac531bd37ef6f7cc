#pragma once
// Orders texts as a language sorts words: ICU's collation of the language,
// so "Österreich" sorts with the O's in German and "Égypte" before
// "Espagne" in French. It reads its own locale data and not the process's
// locale, so the order is the same on every machine whatever locales are
// installed.

#include <string_view>

struct UCollator;

namespace demo {

class Collation {
 public:
  // A language as the kit names it ("de", "fr_CA", "fr-CA"); empty or one
  // ICU does not know: the order common to all languages.
  explicit Collation(std::string_view language);
  ~Collation();
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  // Whether `a` (UTF-8) sorts before `b`.
  bool operator()(std::string_view a, std::string_view b) const;

 private:
  UCollator* collator_ = nullptr;
};

}  // namespace demo
