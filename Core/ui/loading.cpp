#include "Core/ui/loading.h"

#include "platform/ui/basic_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;

namespace {

ui::StrokeStyle spinnerStroke() {
  ui::StrokeStyle style;
  style.lineWidth = 4;
  style.lineCap = ui::LineCap::round;
  return style;
}

}  // namespace

ui::View Loading::body() const {
  std::vector<ui::View> content{ui::Spacer()};
  content.push_back(ui::Circle()
                        .trim(0, 0.8)
                        .stroke(platform::Color::black, spinnerStroke())
                        .frame(40, 40)
                        .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
                        .accessibilityHidden(false)
                        .accessibilityLabel(spinnerAccessibilityLabel));
  if (const auto* labeled = std::get_if<Labeled>(&viewState)) {
    std::vector<ui::View> texts{ui::Text(labeled->title)};
    if (labeled->body) texts.push_back(ui::Text(*labeled->body));
    content.push_back(ui::VStack({.spacing = 12}, std::move(texts)).padding(ui::Edge::top, 24));
  }
  content.push_back(ui::Spacer());
  return ui::VStack(std::move(content));
}

}  // namespace core
