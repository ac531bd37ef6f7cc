#pragma once
// Text in runs, each with its attributes (today: a link). Adjacent runs with
// the same attributes are one run; empty text adds none.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/url.h"

namespace platform {

class AttributedString {
 public:
  struct Run {
    std::string text;
    std::optional<URL> link;

    bool operator==(const Run&) const = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string_view text) { append(text); }

  void append(std::string_view text, const std::optional<URL>& link = std::nullopt);

  const std::vector<Run>& runs() const { return runs_; }
  // The characters of every run, in order.
  std::string characters() const;

  bool operator==(const AttributedString&) const = default;

 private:
  std::vector<Run> runs_;
};

}  // namespace platform
