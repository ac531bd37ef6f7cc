#pragma once
// The inline notice of a screen: what it says and in which tone.

#include <optional>
#include <string>

namespace core {

struct Banner {
  enum class Style { info, neutral, warning, error };

  struct ViewState {
    // Shown first and emphasised; none leaves the title line out.
    std::optional<std::string> title;
    std::string message;
    Style style = Style::info;
    // Spoken before the texts.
    std::optional<std::string> iconAccessibilityLabel;
    std::string accessibilityIdentifier;
  };
};

}  // namespace core
