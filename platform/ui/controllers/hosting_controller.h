#pragma once
// A controller whose view shows a declarative view tree (platform/ui). The
// tree is made when the view loads, at the view's size and safe area, with
// the application's text measurer and clock; it follows the view's size at
// each layout. A controller whose style is overridden (itself, an ancestor
// or its presenter) gives its tree that colour scheme; otherwise the tree
// reads the current style.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/environment_values.h"
#include "platform/ui/view.h"
#include "platform/ui/view_tree.h"

namespace platform::ui::controllers {

class HostingController;

namespace detail {
class ViewControllerWrapperImpl;
// The hosting controller whose tree a view is in (for wrapped controllers).
struct HostingControllerKey {
  using Value = std::weak_ptr<HostingController>;
  static Value defaultValue() { return {}; }
};
}  // namespace detail

// The view of a hosting controller.
class HostingView final : public View {
 public:
  explicit HostingView(std::shared_ptr<ViewTree> tree, Rect frame);

  const std::shared_ptr<ViewTree>& tree() const { return tree_; }
  // The declarative layout's height at exactly this width.
  Size fittingSize(double width) const override;
  // The tree as it was last laid out, without the platform views it mounted.
  void draw(Painter& painter) const override;
  // The tree with the platform views it mounted, painted at their nodes.
  void drawWithSubviews(Painter& painter, const SubviewPainter& paintSubview) const override;
  bool drawsSubview(const View& subview) const override;
  // The tree paints an opaque colour over the area (a screen's background).
  bool drawsOpaquely(const Rect& area) const override;

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<ViewTree> tree_;
};

class HostingController : public ViewController {
 public:
  // `environment` is what the root view sees (the colour scheme aside).
  explicit HostingController(ui::View rootView, EnvironmentValues environment = {});

  const ui::View& rootView() const { return rootView_; }
  void setRootView(ui::View rootView);
  // The tree on screen; loads the view.
  const std::shared_ptr<ViewTree>& tree();

  // The size the content takes for the offer (an absent length asks for its
  // ideal one).
  Size sizeThatFits(ProposedSize proposal);

 protected:
  void loadView() override;

 private:
  friend class detail::ViewControllerWrapperImpl;

  // A controller wrapped in the tree joins as a child (once the view is
  // there) and leaves with its node.
  void adoptChild(const std::shared_ptr<ViewController>& child);
  void releaseChild(const std::shared_ptr<ViewController>& child);
  void traitsChanged() override;
  // The colour scheme the tree is given; none when it follows the current style.
  std::optional<ColorScheme> overriddenScheme() const;
  EnvironmentValues treeEnvironment();

  ui::View rootView_;
  EnvironmentValues environment_;
  std::shared_ptr<ViewTree> tree_;
  std::vector<std::shared_ptr<ViewController>> waiting_;
  std::optional<ColorScheme> scheme_;
  TraitCollection shownTraits_;
};

}  // namespace platform::ui::controllers
