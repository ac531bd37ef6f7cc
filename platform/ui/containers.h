#pragma once
// Scroll views and geometry readers.

#include <functional>

#include "platform/ui/view.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

enum class Axis { horizontal, vertical };

// Shows its content at its ideal length along the axis, moved by the scroll
// offset, in the room it is offered. Content narrower than the view is
// centred across the axis.
View ScrollView(View content, Axis axis = Axis::vertical, bool showsIndicators = true);

class ScrollViewImpl final : public ViewImpl {
 public:
  struct Offset {
    Point offset;
  };
  ScrollViewImpl(View content, Axis axis, bool showsIndicators)
      : content_(std::move(content)), axis_(axis), showsIndicators_(showsIndicators) {}
  std::string typeName() const override { return "ScrollView"; }
  void evaluate(Node& node, Evaluation& evaluation) const override;
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override;
  void place(Node& node, LayoutContext& context) const override;
  Axis axis() const { return axis_; }
  bool showsIndicators() const { return showsIndicators_; }
  // The content's laid-out size and how far it can scroll.
  static Size contentSize(const Node& node);
  static Point maximumOffset(const Node& node);
  // Sets the offset, clamped to the content; the next layout applies it.
  static void scrollTo(Node& node, Point offset);
  static Point offset(Node& node);

 private:
  View content_;
  Axis axis_;
  bool showsIndicators_;
};

struct GeometryProxy {
  Size size;
  // In the tree's coordinates.
  Rect frame;
  EdgeInsets safeAreaInsets;
  bool operator==(const GeometryProxy&) const = default;
};

// Takes all the room it is offered and builds its content from that room
// (during layout); the content is placed at its top leading corner.
View GeometryReader(std::function<View(const GeometryProxy&)> content);

}  // namespace platform::ui
