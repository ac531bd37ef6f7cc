#pragma once
// The kit's bottom sheet as a view: a full-width panel with rounded top
// corners on the design tokens' sheet colour, an optional drag handle, and
// the caller's content below it. The content is told that its container
// takes the content's height (`platform::ui::IsSelfSizingContainerKey`), so
// screens that usually fill the screen take only the height they need. The
// sheet's colour runs under the bottom safe area; its content stays above.

#include <functional>

#include "platform/ui/shape.h"
#include "platform/ui/view.h"

namespace core {

struct BottomSheet {
  static constexpr double dragHandleWidth = 48;
  static constexpr double dragHandleHeight = 3;
  static constexpr double cornerRadius = 24;

  // `content` is called once, here.
  BottomSheet(bool showsDragHandle, const std::function<platform::ui::View()>& content)
      : content(content()), showsDragHandle(showsDragHandle) {}

  platform::ui::View content;
  bool showsDragHandle;

  platform::ui::View body() const;
};

// A rectangle whose top corners are rounded by `cornerRadius`, never more
// than half its smaller side; the bottom corners stay square.
platform::ui::Shape TopRoundedRectangle(double cornerRadius);

}  // namespace core
