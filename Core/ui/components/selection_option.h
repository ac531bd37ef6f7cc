#pragma once
// One tappable row of a selection list: an optional leading picture, a title
// with an optional description, an optional trailing picture (a chevron or a
// check mark), on a rounded background that shows whether the row is
// selected, inside a rounded outline. While pressed, a fill in the active
// colour lies over the row. The row keeps no selection of its own.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace core {

struct SelectionOption {
  struct ViewState {
    struct SelectionOptionImage {
      enum class Direction { down, right };

      SelectionOptionImage(platform::ui::Image image, bool templated)
          : image(std::move(image)), templated(templated) {}

      // The kit's "icon_checkmark", as a template.
      static SelectionOptionImage checkmark();
      // The kit's "icon_chevron_down" or "icon_chevron_right", as a template.
      static SelectionOptionImage chevron(Direction direction);

      platform::ui::Image image;
      // Drawn in the row's icon colour (only its alpha counting); otherwise
      // in its own colours.
      bool templated;
    };

    ViewState(std::optional<SelectionOptionImage> leadingImage, std::string title,
              std::optional<std::string> subtitle,
              std::optional<SelectionOptionImage> trailingImage, bool isSelected, bool isBorderless,
              std::optional<std::string> accessibilityLabel,
              std::optional<std::string> accessibilityIdentifier)
        : leadingImage(std::move(leadingImage)),
          title(std::move(title)),
          subtitle(std::move(subtitle)),
          trailingImage(std::move(trailingImage)),
          isSelected(isSelected),
          isBorderless(isBorderless),
          accessibilityLabel(std::move(accessibilityLabel)),
          accessibilityIdentifier(std::move(accessibilityIdentifier)) {}

    std::optional<SelectionOptionImage> leadingImage;
    // Not shown when empty.
    std::string title;
    // Not shown when absent or empty.
    std::optional<std::string> subtitle;
    std::optional<SelectionOptionImage> trailingImage;
    bool isSelected;
    bool isBorderless;
    // Spoken for the whole row in place of its texts.
    std::optional<std::string> accessibilityLabel;
    std::optional<std::string> accessibilityIdentifier;
  };

  static constexpr double leadingPadding = 12;
  static constexpr double verticalPadding = 12;
  // The height of a row's content, for screens that estimate a list's height.
  static constexpr double rowContentHeight = 24;

  SelectionOption(ViewState viewState, std::function<void()> onTap)
      : viewState(std::move(viewState)), onTap(std::move(onTap)) {}

  ViewState viewState;
  std::function<void()> onTap;

  platform::ui::View body() const;
};

}  // namespace core
