#pragma once
// View controllers: each manages a view (made on first use), may hold child
// controllers, and may present another controller modally. A headless model
// on the main queue: tests drive it directly, and the desktop window shows
// the top controller's content later.
//
// Presenting and dismissing run a transition (transition_coordinator.h) and
// then call the completion on a later turn of the main queue. Misuse has a
// defined result: presenting while already presenting (or while a
// presentation transition runs) is refused with a logged warning and the
// completion is not run, except over a screen being dismissed, whose slide
// then ends at once; dismissing with nothing presented runs the completion.
// Controllers are shared objects: make them with std::make_shared.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/responder.h"
#include "platform/ui/geometry.h"

namespace platform::ui::controllers {

class NavigationController;
class NavigationItem;
class PresentationController;
class TransitionContext;
class TransitionCoordinator;
class TransitioningDelegate;
class View;

namespace detail {
class Transition;
struct TransitionPlan;
}  // namespace detail

enum class ModalPresentationStyle {
  automatic,
  fullScreen,
  pageSheet,
  formSheet,
  overFullScreen,
  custom
};

enum class StatusBarStyle { defaultStyle, lightContent, darkContent };

// A set of interface orientations, combined with |.
struct InterfaceOrientationMask {
  unsigned bits = 0;

  static constexpr InterfaceOrientationMask of(InterfaceOrientation orientation) {
    return {1u << static_cast<unsigned>(orientation)};
  }
  static constexpr InterfaceOrientationMask portrait() {
    return of(InterfaceOrientation::portrait);
  }
  static constexpr InterfaceOrientationMask landscape() {
    return {of(InterfaceOrientation::landscapeLeft).bits |
            of(InterfaceOrientation::landscapeRight).bits};
  }
  static constexpr InterfaceOrientationMask allButUpsideDown() {
    return {portrait().bits | landscape().bits};
  }
  static constexpr InterfaceOrientationMask all() {
    return {allButUpsideDown().bits | of(InterfaceOrientation::portraitUpsideDown).bits};
  }
  constexpr bool contains(InterfaceOrientation orientation) const {
    return (bits & of(orientation).bits) != 0;
  }
  constexpr bool operator==(const InterfaceOrientationMask&) const = default;
};

constexpr InterfaceOrientationMask operator|(InterfaceOrientationMask a,
                                             InterfaceOrientationMask b) {
  return {a.bits | b.bits};
}

struct TraitCollection {
  UserInterfaceStyle userInterfaceStyle = UserInterfaceStyle::unspecified;
  bool operator==(const TraitCollection&) const = default;
};

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  // Where the controller stands in what viewWill/DidAppear and
  // viewWill/DidDisappear told it.
  enum class Appearance { disappeared, appearing, appeared, disappearing };

  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The view, loaded on first use: loadView, then viewDidLoad.
  const std::shared_ptr<View>& view();
  const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(std::shared_ptr<View> view);

  // Appearance. Containers that place their children's views themselves
  // tell them with begin/endAppearanceTransition; a controller whose view
  // enters or leaves a window outside a transition hears of it on its own.
  Appearance appearance() const { return appearance_; }
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();

  // Containment: addChild calls willMove(this) and removeFromParent calls
  // didMove(nullptr); the caller places the view and calls the other one.
  std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
  void addChild(std::shared_ptr<ViewController> child);
  void removeFromParent();
  virtual void willMove(const std::shared_ptr<ViewController>& /*parent*/) {}
  virtual void didMove(const std::shared_ptr<ViewController>& /*parent*/) {}
  // The nearest navigation controller among the ancestors.
  std::shared_ptr<NavigationController> navigationController() const;
  NavigationItem& navigationItem();

  // Presentation. False when the presentation is refused (see above).
  bool present(std::shared_ptr<ViewController> controller, bool animated,
               std::function<void()> completion = {});
  // Dismisses what this controller presents, or else this controller when it
  // was presented.
  void dismiss(bool animated, std::function<void()> completion = {});
  const std::shared_ptr<ViewController>& presentedViewController() const { return presented_; }
  std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
  bool isBeingPresented() const { return phase_ == Phase::presenting; }
  bool isBeingDismissed() const { return phase_ == Phase::dismissing; }
  // Whether this controller presents another one.
  bool hasPresentedViewController() const { return presented_ != nullptr; }
  // Dismisses what this controller presents, without animation, then runs the
  // completion (at once on a later turn when nothing is presented).
  void dismissPresented(std::function<void()> completion);
  // Asks the presenter, if any, to dismiss this controller; nothing happens
  // when it was not presented.
  void dismissFromPresenter(bool animated);
  // Ends at once, without animation, what this controller, its children and
  // what they present present in turn, their slides included. For a
  // controller taken out of its parent: what it presents lies on the window,
  // outside its view, and would stay there.
  void tearDownPresentations();
  // Automatic is the page sheet.
  ModalPresentationStyle modalPresentationStyle() const { return style_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { style_ = style; }
  // Held weakly: its owner keeps it alive. A delegate that is gone counts as none.
  std::shared_ptr<TransitioningDelegate> transitioningDelegate() const { return delegate_.lock(); }
  void setTransitioningDelegate(std::weak_ptr<TransitioningDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  // From the start of its presentation to the end of its dismissal.
  const std::shared_ptr<PresentationController>& presentationController() const {
    return presentationController_;
  }
  // A sheet that is modal in presentation cannot be swiped away.
  bool isModalInPresentation() const { return modalInPresentation_; }
  void setModalInPresentation(bool modal) { modalInPresentation_ = modal; }
  // The coordinator of the transition this controller (or an ancestor) takes
  // part in; none when no transition runs.
  std::shared_ptr<TransitionCoordinator> transitionCoordinator() const;
  // Ends the transition this controller takes part in at once, where its
  // animations were taking it (a cancelled one as cancelled); false when none
  // runs or the user still drives it. Its completion comes on a later turn.
  bool finishTransition();

  // Traits: the style comes from the nearest override among the controller,
  // its ancestors and its presenter, else from the current style.
  UserInterfaceStyle overrideUserInterfaceStyle() const { return styleOverride_; }
  void setOverrideUserInterfaceStyle(UserInterfaceStyle style);
  TraitCollection traitCollection() const;
  // Whether the style comes from an override rather than the current style.
  bool hasInheritedStyleOverride() const { return inheritedStyleOverride().has_value(); }
  // Tells this controller, its children and what it presents about a new
  // style (the window calls it when the desktop's style changes).
  void updateTraits();

  EdgeInsets additionalSafeAreaInsets() const { return additionalSafeAreaInsets_; }
  void setAdditionalSafeAreaInsets(EdgeInsets insets);

  // What the platform asks about. Linux rotates nothing and shows no status
  // bar, but callers read them.
  virtual bool shouldAutorotate() const { return true; }
  virtual InterfaceOrientationMask supportedInterfaceOrientations() const {
    return InterfaceOrientationMask::allButUpsideDown();
  }
  virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
    return InterfaceOrientation::portrait;
  }
  virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }
  virtual std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const {
    return nullptr;
  }

  // The presenter, when presented; else the superview of the view.
  std::shared_ptr<Responder> nextResponder() const override;

 protected:
  // Makes the view; by default a plain one the size of the main screen that
  // follows its superview's size (flexible width and height).
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) {}

  // The children that appear and disappear with this controller: those whose
  // views are inside its view.
  virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const;

 private:
  // Runs as the controller starts to appear, before viewWillAppear.
  virtual void prepareForAppearance() {}
  // The traits may have changed (each updateTraits of a loaded view), before
  // traitCollectionDidChange, which subclasses override without calling this.
  virtual void traitsChanged() {}

  friend class View;
  friend class detail::Transition;
  friend class PresentationController;

  enum class Phase { none, presenting, dismissing };

  void viewDidMoveToWindow();
  std::optional<UserInterfaceStyle> inheritedStyleOverride() const;
  bool refusesPresentation(const ViewController& controller) const;
  void endPresentation(bool animated, std::function<void()> completion);
  // What a presentation and a dismissal share: the delegate's animator and
  // interaction (the platform's slide otherwise), and freeing both
  // controllers and queueing the completion at the end.
  detail::TransitionPlan presentationPlan(const std::shared_ptr<ViewController>& controller,
                                          bool presenting, bool animated,
                                          std::function<void()> completion);
  // On the presenter: takes the presented controller off screen and forgets it.
  void unlinkPresented();
  // Ends the transition this controller takes part in at once, whoever
  // drives it (a swipe is cancelled).
  void endTransitionAtOnce();
  // The context of the transition this controller takes part in; none when
  // none runs.
  std::shared_ptr<TransitionContext> runningTransition() const;

  std::shared_ptr<View> view_;
  Appearance appearance_ = Appearance::disappeared;
  bool appearanceAnimated_ = false;
  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::unique_ptr<NavigationItem> navigationItem_;

  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::shared_ptr<PresentationController> presentationController_;
  ModalPresentationStyle style_ = ModalPresentationStyle::automatic;
  std::weak_ptr<TransitioningDelegate> delegate_;
  bool modalInPresentation_ = false;
  // Presenting or presented in a transition that has not ended yet.
  bool transitioning_ = false;
  Phase phase_ = Phase::none;
  // Held weakly: the running transition holds this controller.
  std::weak_ptr<TransitionCoordinator> coordinator_;

  UserInterfaceStyle styleOverride_ = UserInterfaceStyle::unspecified;
  std::optional<TraitCollection> traits_;
  EdgeInsets additionalSafeAreaInsets_;
};

}  // namespace platform::ui::controllers
