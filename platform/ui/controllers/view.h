#pragma once
// A view of the controller layer: a rectangle in its superview with a
// background, children drawn back to front, gesture recognisers and a place
// in a window. Headless: the window of the desktop draws and feeds it later.
// Views are shared objects (make them with std::make_shared); a view holds
// its subviews, and its superview and controller only weakly. Main thread
// only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/controllers/autoresizing_mask.h"
#include "platform/ui/controllers/responder.h"
#include "platform/ui/geometry.h"
#include "platform/ui/input_events.h"
#include "platform/ui/screen_updates.h"

namespace platform::ui {
class Painter;
}

namespace platform::ui {
class AnimationTracks;
}

namespace platform::ui::controllers {

class GestureRecognizer;
class ViewController;
class Window;

class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  explicit View(Rect frame = {});
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // The frame is in the superview's coordinates; the bounds are the view's
  // own (origin zero unless set). Setting one sets the other's size; a new
  // bounds size keeps the frame's centre, and the subviews follow it by their
  // autoresizing masks at once.
  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  Rect bounds() const { return bounds_; }
  void setBounds(Rect bounds);
  // From this view's coordinates into `view`'s (nullptr: the topmost
  // superview's).
  Point convert(Point point, const View* view) const;
  Rect convert(Rect rect, const View* view) const;

  // What is painted at the application clock's now: frame() and alpha(),
  // or while a change of them made in an animate() block animates, the value
  // on its way there (the frame in the superview's coordinates, as frame()).
  // Layout and hit testing use the model values.
  Rect presentationFrame() const;
  double presentationAlpha() const;

  const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<UIColor> color);
  // From 0 to 1; other values are clamped, NaN counts as 1.
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  // A view that takes no input is skipped by hit testing with everything in
  // it: the event goes to what lies below.
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);
  // Hides the view and everything in it from the screen reader.
  bool accessibilityElementsHidden() const { return accessibilityElementsHidden_; }
  void setAccessibilityElementsHidden(bool hidden) { accessibilityElementsHidden_ = hidden; }

  std::shared_ptr<View> superview() const { return superview_.lock(); }
  // Back to front.
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adds on top; a view in another superview moves. A view cannot hold
  // itself or one of its ancestors: such a call does nothing.
  void addSubview(std::shared_ptr<View> view);
  // An index past the end adds on top.
  void insertSubview(std::shared_ptr<View> view, std::size_t index);
  void removeFromSuperview();
  // True for the view itself too.
  bool isDescendant(const View& ancestor) const;
  std::shared_ptr<Window> window() const;
  // The window the view is in while what it paints within `area` (its
  // bounds' coordinates; absent: anywhere in it) can show there; null
  // otherwise: it or a view around it is hidden or transparent, a
  // controller whose view holds it has disappeared (a presenter under a
  // full-screen presentation), or something opaque at rest drawn over it
  // holds the area (the screen of a controller on top with a background of
  // its own, a page).
  std::shared_ptr<Window> showingWindow(const std::optional<Rect>& area) const;
  // Where the view's animations show: the window showing its bounds when
  // asked, so that one nobody can see asks for no frames.
  AnimationPlace animationPlace() const;

  // How the view follows a new size of its superview: none by default.
  AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }

  // Keeps the frame equal to the superview's bounds from now on (at once,
  // and at each layout of the superview).
  void pinToSuperviewEdges();
  bool isPinnedToSuperviewEdges() const { return pinned_; }

  // Layout runs when the window (or a test) asks: layoutIfNeeded lays out
  // this view if it needs it, then its subviews. A new size, new subviews and
  // an invalidated intrinsic size of a subview mark a view.
  void setNeedsLayout() { needsLayout_ = true; }
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  // None by default.
  virtual std::optional<Size> intrinsicContentSize() const { return std::nullopt; }
  void invalidateIntrinsicContentSize();
  // The size the view needs when its width is exactly `width`: by default the
  // tallest view pinned to its edges, else its intrinsic height, else zero.
  virtual Size fittingSize(double width) const;
  // How far the area the window keeps clear (its safe-area insets) reaches
  // into this view, plus what its controller adds.
  virtual EdgeInsets safeAreaInsets() const;
  // What this view keeps clear for its subviews on top of its own safe area
  // (a navigation bar over the content below it).
  void setSubviewSafeAreaInsets(EdgeInsets insets);

  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
    return recognizers_;
  }

  std::shared_ptr<Responder> nextResponder() const override;

  // For views that handle input themselves (a platform view): the location
  // is in the view's coordinates. A view that takes a pointer down gets the
  // rest of that touch; false passes the event on to its superviews.
  virtual bool pointerEvent(const PointerEvent& /*event*/, Point /*location*/) { return false; }
  virtual bool scrollEvent(const ScrollEvent& /*event*/, Point /*location*/) { return false; }

  // Draws what the view shows of its own (a hosted tree, a platform view's
  // picture) in its bounds' coordinates: over its background, under its
  // subviews, inside its clip and alpha. Nothing by default. The window's
  // painter calls it on the main thread; a view whose content changed calls
  // setNeedsDisplay() (screen_updates.h) so that the window paints again.
  virtual void draw(Painter& /*painter*/) const {}
  // Paints a view and its subviews as the window's painter does, in its
  // superview's coordinates.
  using SubviewPainter = std::function<void(const View& subview, Painter& painter)>;
  // draw() for a view that paints some of its subviews itself, where they
  // belong among its own content (drawsSubview): the window's painter hands
  // in how it paints a view. By default draw().
  virtual void drawWithSubviews(Painter& painter, const SubviewPainter& /*paintSubview*/) const {
    draw(painter);
  }
  // Whether drawWithSubviews() paints this subview itself; the painter then
  // leaves it out of the subviews it paints on top. None by default.
  virtual bool drawsSubview(const View& /*subview*/) const { return false; }
  // Whether draw() paints every point of `area` (the bounds' coordinates)
  // opaquely whatever moves in it. No by default.
  virtual bool drawsOpaquely(const Rect& /*area*/) const { return false; }

 protected:
  // Places the subviews; by default the pinned ones fill the bounds.
  virtual void layoutSubviews();
  // The view entered a window or left it.
  virtual void didMoveToWindow() {}

 private:
  friend class ViewController;

  void attach(std::shared_ptr<View> view, std::size_t index);
  void detach(const View& view);
  void windowChanged();
  // The subviews follow the bounds' new size by their masks.
  void resizeSubviews(Size before);
  Point originInTopmost() const;
  // Animates a change of the model inside an animate() block.
  static constexpr int kFrameProperty = 0;
  static constexpr int kAlphaProperty = 1;
  static std::vector<double> frameValues(const Rect& frame);
  void animateChange(int property, std::vector<double> before, std::vector<double> after);

  Rect frame_;
  Rect bounds_;
  std::optional<UIColor> backgroundColor_;
  double alpha_ = 1;
  bool hidden_ = false;
  bool userInteractionEnabled_ = true;
  bool clipsToBounds_ = false;
  bool accessibilityElementsHidden_ = false;
  bool pinned_ = false;
  AutoresizingMask autoresizingMask_;
  bool needsLayout_ = true;
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  // Set by the controller whose view this is.
  std::weak_ptr<ViewController> controller_;
  EdgeInsets additionalSafeAreaInsets_;
  EdgeInsets subviewSafeAreaInsets_;
  std::unique_ptr<AnimationTracks> tracks_;
};

}  // namespace platform::ui::controllers
