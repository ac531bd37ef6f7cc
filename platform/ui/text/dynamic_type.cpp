#include "platform/ui/text/dynamic_type.h"

namespace platform::ui {

double pointSize(FontTextStyle style, DynamicTypeSize /*size*/) {
  switch (style) {
    case FontTextStyle::largeTitle:
      return 34;
    case FontTextStyle::title:
      return 28;
    case FontTextStyle::title2:
      return 22;
    case FontTextStyle::title3:
      return 20;
    case FontTextStyle::headline:
    case FontTextStyle::body:
      return 17;
    case FontTextStyle::callout:
      return 16;
    case FontTextStyle::subheadline:
      return 15;
    case FontTextStyle::footnote:
      return 13;
    case FontTextStyle::caption:
      return 12;
    case FontTextStyle::caption2:
      return 11;
  }
  return 17;
}

FontWeight fontWeight(FontTextStyle style) {
  return style == FontTextStyle::headline ? FontWeight::semibold : FontWeight::regular;
}

}  // namespace platform::ui
