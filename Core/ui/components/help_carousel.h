#pragma once
// A paged carousel of help cards for capture screens: each card sets an
// example to follow beside one to avoid (a check mark and a cross) above a
// title and a description. People swipe horizontally or use the two arrows;
// the dots between them show the card in view. Only that card is visible to
// a screen reader; a page change is announced with the caller's text and
// the reader's focus follows the new card.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace core {

struct HelpCarousel {
  struct Page {
    // The example to follow.
    platform::ui::Image goodImage;
    // The example to avoid.
    platform::ui::Image badImage;
    // Shown verbatim, as are all texts of the carousel.
    std::string title;
    std::string description;
  };

  struct AccessibilityLabels {
    std::string previousButton;
    std::string nextButton;
    // Given the 1-based number of the new card and the number of cards.
    std::function<std::string(int, int)> slideAnnouncement;
  };

  // The arrows' side.
  static constexpr double chevronWidth = 40;

  // An initial page out of range starts at the nearest card. Without pages
  // the carousel shows only its arrows, both disabled.
  HelpCarousel(std::vector<Page> pages, int initialPage,
               std::optional<AccessibilityLabels> accessibilityLabels)
      : pages(std::move(pages)),
        accessibilityLabels(std::move(accessibilityLabels)),
        initialPage(initialPage) {}

  std::vector<Page> pages;
  // Absent: the arrows carry no labels and nothing is announced.
  std::optional<AccessibilityLabels> accessibilityLabels;
  // Where the view state `currentPage` starts, for each new identity.
  int initialPage;

  platform::ui::View body() const;
};

}  // namespace core
