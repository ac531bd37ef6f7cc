#pragma once
// A navigation controller: a stack of controllers of which the top one is
// shown, with a navigation bar above it. The top controller's view is put in
// place when the navigation controller first appears; after that every
// change of the stack is a transition, announced to the delegate (will show
// at its start, did show at its end) and coordinated like a presentation.
// Popping the root (or an empty stack) returns nothing.

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_controller.h"

namespace platform::ui::controllers {

class NavigationController;
class PercentDrivenInteractiveTransition;
class TransitionContext;

class NavigationControllerDelegate {
 public:
  virtual ~NavigationControllerDelegate() = default;
  virtual void willShow(NavigationController& /*navigation*/, ViewController& /*controller*/,
                        bool /*animated*/) {}
  virtual void didShow(NavigationController& /*navigation*/, ViewController& /*controller*/,
                       bool /*animated*/) {}
};

class NavigationBar final : public View {
 public:
  static constexpr double kHeight = 44;

  const std::optional<UIColor>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<UIColor> color) { tintColor_ = color; }

 private:
  std::optional<UIColor> tintColor_;
};

class NavigationController : public ViewController {
 public:
  // How long the bar takes to hide or show with animation, in seconds.
  static constexpr double kBarAnimationDuration = 0.2;

  NavigationController();
  ~NavigationController() override;

  // Bottom to top.
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
  std::shared_ptr<ViewController> topViewController() const;
  // What this controller presents, else the top of the stack.
  std::shared_ptr<ViewController> visibleViewController() const;

  // A stack change while a transition runs finishes that transition first;
  // while the user swipes back, the change is refused with a warning.
  virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                  bool animated);
  // A controller already in a stack, or the child of another controller, is
  // refused with a warning.
  virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  virtual std::shared_ptr<ViewController> popViewController(bool animated);

  // The user's edge swipe back, simulated (fed by the window later): the
  // delegate hears "will show" of the controller below at once, with an
  // interactive coordinator; update, finish or cancel the returned
  // interaction, kept until then. The stack changes only when a finished
  // swipe completes; a cancelled swipe pops nothing. popViewController is
  // not called. None when there is nothing to pop, the top is not shown yet,
  // or a transition runs.
  std::shared_ptr<PercentDrivenInteractiveTransition> beginInteractivePop();

  bool isNavigationBarHidden() const { return barHidden_; }
  // The state changes at once; with animation the bar's change is animated.
  void setNavigationBarHidden(bool hidden, bool animated);
  NavigationBar& navigationBar() { return *bar_; }

  std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

 protected:
  // A controller left the stack by a pop (popViewController, or a finished
  // swipe back); called once the stack no longer holds it.
  virtual void didPop(const std::shared_ptr<ViewController>& /*popped*/) {}

 private:
  enum class Direction { forward, back };

  void prepareForAppearance() override;
  // Finishes a running transition, unless the user drives it.
  bool readyForChange();
  // Moves from one top to another; `finished` updates the stack's children.
  void show(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
            Direction direction, bool animated,
            std::shared_ptr<PercentDrivenInteractiveTransition> interaction,
            std::function<void(bool completed)> finished);
  void keepContentClearOfBar();

  std::vector<std::shared_ptr<ViewController>> stack_;
  std::weak_ptr<NavigationControllerDelegate> delegate_;
  std::shared_ptr<NavigationBar> bar_;
  bool barHidden_ = false;
  // Whether the top controller's view has been put in place.
  bool installed_ = false;
  // Held weakly: the transition holds this controller until it ends.
  std::weak_ptr<TransitionContext> running_;
};

}  // namespace platform::ui::controllers
