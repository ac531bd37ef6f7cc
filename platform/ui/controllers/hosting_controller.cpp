/*
 * Connects a declarative view tree to the ordinary view hierarchy: the controller builds the tree
 * on load and gives it to a view that sizes and paints it. Both hold the same shared tree, so a
 * new root or environment set on the controller reaches what the view paints. Layout pushes size
 * and insets into the tree and then updates it, while painting reads the tree and calls back for
 * platform views mounted in it. Child controllers that arrive before the view exists wait in a
 * queue, which loading empties.
 */
#include "platform/ui/controllers/hosting_controller.h"

#include "platform/ui/controllers/application.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/tree_painter.h"

namespace platform::ui::controllers {

HostingView::HostingView(std::shared_ptr<ViewTree> tree, Rect frame)
    : View(frame), tree_(std::move(tree)) {}

Size HostingView::fittingSize(double width) const {
  // The height is left open, so the tree picks it; the width it answers with is dropped. Offered
  // 320, a tree that answers 290 by 48 yields 320 by 48.
  const Size size = tree_->sizeThatFits({width, std::nullopt});
  return {width, size.height};
}

void HostingView::draw(Painter& painter) const {
  drawWithSubviews(painter, {});
}

// Mounted platform views paint at their node, so what the tree lays over
// them stays on top and its clips reach them.
void HostingView::drawWithSubviews(Painter& painter, const SubviewPainter& paintSubview) const {
  const Node* root = tree_->root();
  if (!root) return;
  paintTree(*root, painter, [&](const Node& node, Painter& nodePainter) {
    const auto view = mountedPlatformView(node);
    if (!view) return false;
    // The plain draw passes an empty painter, and calling an empty std::function throws; the node
    // still counts as handled, so the mounted view is just left out.
    if (paintSubview) paintSubview(*view, nodePainter);
    return true;
  });
}

bool HostingView::drawsSubview(const View& subview) const {
  const Node* root = tree_->root();
  if (!root) return false;
  bool found = false;
  const auto visit = [&](const auto& self, const Node& node) -> void {
    if (found) return;
    if (const auto view = mountedPlatformView(node); view.get() == &subview) {
      found = true;
      return;
    }
    for (const auto& child : node.children()) self(self, *child);
  };
  visit(visit, *root);
  return found;
}

bool HostingView::drawsOpaquely(const Rect& area) const {
  const Node* root = tree_->root();
  return root != nullptr && paintsOpaquely(*root, area);
}

void HostingView::layoutSubviews() {
  View::layoutSubviews();
  tree_->setSize(bounds().size());
  tree_->setSafeAreaInsets(safeAreaInsets());
  tree_->update();
}

HostingController::HostingController(ui::View rootView, EnvironmentValues environment)
    : rootView_(std::move(rootView)), environment_(std::move(environment)) {}

void HostingController::setRootView(ui::View rootView) {
  rootView_ = std::move(rootView);
  if (tree_) tree_->setRoot(rootView_);
}

const std::shared_ptr<ViewTree>& HostingController::tree() {
  view();
  return tree_;
}

Size HostingController::sizeThatFits(ProposedSize proposal) {
  return tree()->sizeThatFits(proposal);
}

void HostingController::loadView() {
  const auto screen = Application::shared().mainScreen()->bounds();
  const Rect frame{0, 0, screen.width, screen.height};
  ViewTree::Options options;
  options.size = frame.size();
  options.measurer = Application::shared().textMeasurer();
  options.clock = Application::shared().clock();
  options.environment = treeEnvironment();
  tree_ = ViewTree::make(rootView_, std::move(options));
  auto view = std::make_shared<HostingView>(tree_, frame);
  // The view holds the tree, so a strong pointer to the view in the tree's callback would keep
  // both alive for good.
  tree_->setAnimationPlace(
      [weak = std::weak_ptr<View>(view)](const std::optional<Rect>& area) -> const void* {
        const auto shown = weak.lock();
        return shown ? shown->showingWindow(area).get() : nullptr;
      });
  view->setAutoresizingMask(AutoresizingMask::flexibleSize());
  setView(std::move(view));
  // This must follow setView, since adoptChild would otherwise find no loaded view and queue each
  // child again. The queue is moved out first so that the loop never walks a vector adoptChild can
  // append to.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (const auto& child : waiting) adoptChild(child);
}

void HostingController::adoptChild(const std::shared_ptr<ViewController>& child) {
  if (!isViewLoaded()) {
    waiting_.push_back(child);
    return;
  }
  addChild(child);
  view()->addSubview(child->view());
  child->didMove(shared_from_this());
}

void HostingController::releaseChild(const std::shared_ptr<ViewController>& child) {
  // A child still in the queue was not yet given this parent, so dropping it there is enough and
  // the next test returns.
  std::erase(waiting_, child);
  if (child->parent().get() != this) return;
  child->willMove(nullptr);
  if (child->isViewLoaded()) child->view()->removeFromSuperview();
  child->removeFromParent();
}

void HostingController::traitsChanged() {
  // A new style, or one that now comes from an override (or no longer
  // does): the tree is evaluated again with its colour scheme.
  if (!tree_ || (overriddenScheme() == scheme_ && traitCollection() == shownTraits_)) return;
  tree_->setEnvironment(treeEnvironment());
}

std::optional<ColorScheme> HostingController::overriddenScheme() const {
  if (!hasInheritedStyleOverride()) return std::nullopt;
  return traitCollection().userInterfaceStyle == UserInterfaceStyle::dark ? ColorScheme::dark
                                                                          : ColorScheme::light;
}

EnvironmentValues HostingController::treeEnvironment() {
  EnvironmentValues environment = environment_;
  // The key's value is a weak pointer, so the tree does not keep alive the controller that owns
  // it.
  environment.set<detail::HostingControllerKey>(
      std::static_pointer_cast<HostingController>(shared_from_this()));
  scheme_ = overriddenScheme();
  shownTraits_ = traitCollection();
  if (scheme_) environment.set<ColorSchemeKey>(*scheme_);
  return environment;
}

}  // namespace platform::ui::controllers
