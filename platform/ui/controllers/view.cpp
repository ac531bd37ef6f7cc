/*
 * Keeps a tree of rectangles consistent as views are moved, resized, added and removed. Setters
 * compare old and new values, ask the screen to paint again on a difference, and hand frame and
 * alpha changes to animateChange(). Size changes travel down through resizeSubviews() at once,
 * while pinned views are placed again by a later layoutIfNeeded(). attach() and detach() keep the
 * owning list and the weak superview link in step, then tell the moved subtree when its window has
 * changed.
 */
#include "platform/ui/controllers/view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/animation_tracks.h"
#include "platform/ui/controllers/gesture_recognizer.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/screen_updates.h"

namespace platform::ui::controllers {
namespace {

// The upper bound is raised to zero for a negative length, since std::clamp needs its low bound
// not above its high one.
double clampedInset(double reach, double length) {
  return std::clamp(reach, 0.0, std::max(length, 0.0));
}

}  // namespace

View::View(Rect frame) : frame_(frame), bounds_{0, 0, frame.width, frame.height} {}

View::~View() = default;

void View::setFrame(Rect frame) {
  // Comes before frame_ is overwritten, as it needs both the old and the new value. Subviews
  // resized below pass through here too, so they animate within the same block.
  animateChange(kFrameProperty, frameValues(frame_), frameValues(frame));
  const Size before = bounds_.size();
  if (frame != frame_) ui::setNeedsDisplay();
  frame_ = frame;
  bounds_.width = frame.width;
  bounds_.height = frame.height;
  if (bounds_.size() != before) resizeSubviews(before);
}

void View::setBounds(Rect bounds) {
  // The frame is rebuilt around its old centre. A frame of 100 by 50 at (10, 10) has its centre at
  // (60, 35); bounds of 40 by 20 turn it into 40 by 20 at (40, 25). A new bounds origin alone
  // leaves the size, and so the subviews' frames, as they were.
  const Point centre = frame_.center();
  const bool resized = bounds.size() != bounds_.size();
  if (bounds != bounds_) ui::setNeedsDisplay();
  const Rect frame{centre.x - bounds.width / 2, centre.y - bounds.height / 2, bounds.width,
                   bounds.height};
  animateChange(kFrameProperty, frameValues(frame_), frameValues(frame));
  const Size before = bounds_.size();
  bounds_ = bounds;
  frame_ = frame;
  if (resized) resizeSubviews(before);
}

void View::resizeSubviews(Size before) {
  setNeedsLayout();
  for (const auto& subview : subviews_) {
    // Views without a mask keep their frame here. Pinned ones among them follow in
    // layoutSubviews().
    if (subview->autoresizingMask_.isEmpty()) continue;
    subview->setFrame(
        autoresizedFrame(subview->frame_, before, bounds_.size(), subview->autoresizingMask_));
  }
}

Point View::originInTopmost() const {
  // A point of a view's bounds lies at (point - bounds origin + frame origin)
  // in its superview.
  Point origin{0, 0};
  // Stops at the view without a superview, whose own frame and bounds do not count. A view with
  // frame origin (10, 20) and bounds origin (0, 5) directly inside it gives (10, 15), so its point
  // (0, 5) lands on (10, 20).
  const View* view = this;
  while (auto parent = view->superview()) {
    origin.x += view->frame_.x - view->bounds_.x;
    origin.y += view->frame_.y - view->bounds_.y;
    view = parent.get();
  }
  return origin;
}

// Goes up to the topmost superview and down again, so both views must share one for the result to
// mean anything. With origins of (30, 40) and (10, 10), the point (1, 2) becomes (21, 32).
Point View::convert(Point point, const View* view) const {
  const Point from = originInTopmost();
  const Point to = view ? view->originInTopmost() : Point{};
  return {point.x + from.x - to.x, point.y + from.y - to.y};
}

Rect View::convert(Rect rect, const View* view) const {
  return Rect::of(convert(rect.origin(), view), rect.size());
}

void View::setBackgroundColor(std::optional<UIColor> color) {
  if (color != backgroundColor_) ui::setNeedsDisplay();
  backgroundColor_ = color;
}

void View::setAlpha(double alpha) {
  const double before = alpha_;
  // NaN is caught first: it compares false with both bounds, so std::clamp would let it through.
  alpha_ = std::isnan(alpha) ? 1 : std::clamp(alpha, 0.0, 1.0);
  if (alpha_ != before) ui::setNeedsDisplay();
  animateChange(kAlphaProperty, {before}, {alpha_});
}

void View::setHidden(bool hidden) {
  if (hidden != hidden_) ui::setNeedsDisplay();
  hidden_ = hidden;
}

void View::setClipsToBounds(bool clips) {
  if (clips != clipsToBounds_) ui::setNeedsDisplay();
  clipsToBounds_ = clips;
}

bool View::isDescendant(const View& ancestor) const {
  for (const View* view = this; view != nullptr;) {
    if (view == &ancestor) return true;
    auto parent = view->superview_.lock();
    view = parent.get();
  }
  return false;
}

std::shared_ptr<Window> View::window() const {
  std::shared_ptr<const View> view = shared_from_this();
  while (view) {
    if (auto window = std::dynamic_pointer_cast<const Window>(view))
      return std::const_pointer_cast<Window>(window);
    view = view->superview();
  }
  return nullptr;
}

AnimationPlace View::animationPlace() const {
  // The function may outlive the view, which it holds weakly, and then answers null.
  return [weak = weak_from_this()]() -> const void* {
    const auto view = weak.lock();
    return view ? view->showingWindow(view->bounds()).get() : nullptr;
  };
}

void View::addSubview(std::shared_ptr<View> view) {
  insertSubview(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
  // isDescendant() is true for the view itself and its ancestors, so this keeps the tree free of
  // loops, in which views would own each other.
  if (!view || isDescendant(*view)) return;
  attach(std::move(view), index);
}

void View::removeFromSuperview() {
  if (auto parent = superview()) parent->detach(*this);
}

void View::attach(std::shared_ptr<View> view, std::size_t index) {
  // Noted before the links change. A move within one window then runs no window hooks.
  const auto windowBefore = view->window();
  if (auto previous = view->superview()) {
    auto& siblings = previous->subviews_;
    const auto at = std::find(siblings.begin(), siblings.end(), view);
    const auto position = static_cast<std::size_t>(at - siblings.begin());
    siblings.erase(at);
    previous->setNeedsLayout();
    // Moving up within the same superview: the removal shifted the index.
    if (previous.get() == this && position < index) --index;
  }
  // The index counts in the list after any removal. With A, B and C here, moving A to index 3
  // takes it out, lowers the index to 2 and puts it behind C.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ = weak_from_this();
  // A view pinned before it had a superview gets its frame here.
  if (view->pinned_) view->setFrame(bounds_);
  setNeedsLayout();
  ui::setNeedsDisplay();
  if (view->window() != windowBefore) view->windowChanged();
}

void View::detach(const View& view) {
  const auto at = std::find_if(subviews_.begin(), subviews_.end(),
                               [&](const auto& subview) { return subview.get() == &view; });
  if (at == subviews_.end()) return;
  // Keep it alive until its hooks have run.
  std::shared_ptr<View> removed = *at;
  // Asked while the superview link still stands, because window() walks up through it.
  const bool hadWindow = removed->window() != nullptr;
  subviews_.erase(at);
  removed->superview_.reset();
  setNeedsLayout();
  ui::setNeedsDisplay();
  if (hadWindow) removed->windowChanged();
}

void View::windowChanged() {
  // A hook may drop the last other reference to this view. The order is the view, its controller,
  // then the subviews, so a parent controller hears of the window before its children's views do.
  auto keep = shared_from_this();
  didMoveToWindow();
  if (auto controller = controller_.lock()) controller->viewDidMoveToWindow();
  // Copied: a hook may change the subviews.
  const auto subviews = subviews_;
  for (const auto& subview : subviews) subview->windowChanged();
}

void View::pinToSuperviewEdges() {
  // The flag stays on when the view is removed, so the next superview's bounds apply as well.
  pinned_ = true;
  if (auto parent = superview()) setFrame(parent->bounds_);
}

void View::layoutIfNeeded() {
  auto keep = shared_from_this();
  if (needsLayout_) {
    // Cleared before the hooks, so that a setNeedsLayout() made during them survives for the next
    // call.
    needsLayout_ = false;
    auto controller = controller_.lock();
    if (controller) controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller) controller->viewDidLayoutSubviews();
  }
  const auto subviews = subviews_;
  // Visited even when this view needed no layout, since a mark on a subview is not passed up. It
  // comes after layoutSubviews(), so subviews resized there are laid out in the same pass.
  for (const auto& subview : subviews) subview->layoutIfNeeded();
}

void View::layoutSubviews() {
  for (const auto& subview : subviews_) {
    if (subview->pinned_) subview->setFrame(bounds_);
  }
}

void View::invalidateIntrinsicContentSize() {
  setNeedsLayout();
  if (auto parent = superview()) parent->setNeedsLayout();
}

Size View::fittingSize(double width) const {
  std::optional<double> height;
  for (const auto& subview : subviews_) {
    // A pinned view of zero height still sets a value, and the intrinsic size is then not asked.
    // Pinned heights of 40 and 60 give 60.
    if (subview->pinned_) height = std::max(height.value_or(0), subview->fittingSize(width).height);
  }
  if (!height) {
    if (auto intrinsic = intrinsicContentSize()) height = intrinsic->height;
  }
  return {width, height.value_or(0)};
}

EdgeInsets View::safeAreaInsets() const {
  EdgeInsets insets;
  if (auto parent = superview()) {
    // What the superview keeps clear, less the view's distance from that edge. With 50 clear at
    // the top and the frame starting at 20, 30 reach in. At the bottom of a superview 800 high
    // with 34 clear, a frame ending at 790 gets 790 - 766 = 24.
    EdgeInsets outer = parent->safeAreaInsets();
    outer.top += parent->subviewSafeAreaInsets_.top;
    outer.leading += parent->subviewSafeAreaInsets_.leading;
    outer.bottom += parent->subviewSafeAreaInsets_.bottom;
    outer.trailing += parent->subviewSafeAreaInsets_.trailing;
    const Rect area = parent->bounds_;
    const Rect frame = frame_;
    insets.top = clampedInset(outer.top - (frame.y - area.y), frame.height);
    insets.leading = clampedInset(outer.leading - (frame.x - area.x), frame.width);
    insets.bottom =
        clampedInset((frame.maxY() - area.y) - (area.height - outer.bottom), frame.height);
    insets.trailing =
        clampedInset((frame.maxX() - area.x) - (area.width - outer.trailing), frame.width);
  }
  insets.top += additionalSafeAreaInsets_.top;
  insets.leading += additionalSafeAreaInsets_.leading;
  insets.bottom += additionalSafeAreaInsets_.bottom;
  insets.trailing += additionalSafeAreaInsets_.trailing;
  return insets;
}

void View::setSubviewSafeAreaInsets(EdgeInsets insets) {
  if (insets == subviewSafeAreaInsets_) return;
  subviewSafeAreaInsets_ = insets;
  for (const auto& subview : subviews_) subview->setNeedsLayout();
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer) return;
  // A recogniser sits on one view at a time. Adding it again to the same view moves it to the end
  // of the list instead of listing it twice.
  if (auto previous = recognizer->view()) previous->removeGestureRecognizer(recognizer);
  recognizer->view_ = weak_from_this();
  recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  const auto at = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
  if (at == recognizers_.end()) return;
  (*at)->view_.reset();
  recognizers_.erase(at);
}

std::shared_ptr<Responder> View::nextResponder() const {
  // The controller stands between its view and the superview; its own nextResponder() carries the
  // chain on.
  if (auto controller = controller_.lock()) return controller;
  return superview();
}

}  // namespace platform::ui::controllers
