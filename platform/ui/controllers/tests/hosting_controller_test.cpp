// Hosting controllers: a declarative tree as a controller's content, its
// fitting size, its size and safe area, and its colour scheme.

#include <gtest/gtest.h>

#include "platform/graphics/user_interface_style.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/transition_coordinator.h"
#include "platform/ui/controllers/view_controller_wrapper.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/font.h"
#include "platform/ui/observable_object.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace platform::ui::controllers::testing {
namespace {

class HostedLineCount final : public ObservableObject {
 public:
  Published<int> lines{*this, 1};
};

// Lines of "Line" at 20 points: 24 points tall each with the fixed-advance
// measurer, without spacing.
struct HostedLines {
  std::shared_ptr<HostedLineCount> model;
  ui::View body() const {
    auto count = useObservedObject(model);
    return VStack(
        {.spacing = 0},
        {ForEach(count->lines.get(), [](long) { return Text("Line").font(Font::system(20)); })});
  }
};

// Runs its action when the transition that shows it ends (at once without
// one), as a screen that waits for its push to finish would.
class TransitionEndObserver final : public LoggingController {
 public:
  using LoggingController::LoggingController;

 protected:
  void viewWillAppear(bool animated) override {
    LoggingController::viewWillAppear(animated);
    auto self = std::static_pointer_cast<TransitionEndObserver>(shared_from_this());
    if (auto coordinator = transitionCoordinator()) {
      coordinator->animateAlongsideTransition(
          {}, [self](const TransitionCoordinator&) { self->note("transition ended"); });
    } else {
      note("no transition");
    }
  }
};

struct WrappedObserver {
  std::shared_ptr<Log> log;
  std::shared_ptr<int> updates;
  std::shared_ptr<ViewController> makeViewController() const {
    return std::make_shared<TransitionEndObserver>("observer", log);
  }
  void updateViewController(ViewController& /*controller*/) const { ++*updates; }
};

class Hosting : public ControllerTest {
 protected:
  std::shared_ptr<HostedLineCount> model = std::make_shared<HostedLineCount>();
  std::shared_ptr<HostingController> hosting =
      std::make_shared<HostingController>(HostedLines{model});
};

TEST_F(Hosting, TheFittingHeightFollowsTheDeclarativeContent) {
  EXPECT_EQ(hosting->view()->fittingSize(300), (Size{300, 24}));
  model->lines.set(3);
  EXPECT_EQ(hosting->view()->fittingSize(300), (Size{300, 72}));
  EXPECT_EQ(hosting->sizeThatFits({300, std::nullopt}), (Size{40, 72}));

  // Through a view it is pinned in, as a sheet asks its content.
  auto sheet = std::make_shared<View>(Rect{0, 0, 300, 800});
  sheet->addSubview(hosting->view());
  hosting->view()->pinToSuperviewEdges();
  EXPECT_EQ(sheet->fittingSize(300), (Size{300, 72}));

  // A text that wraps at a narrower width is taller.
  hosting->setRootView(Text("Hello world").font(Font::system(20)));
  EXPECT_EQ(hosting->view()->fittingSize(300).height, 24);
  EXPECT_EQ(hosting->view()->fittingSize(60).height, 48);
}

TEST_F(Hosting, TheTreeTakesTheViewsSizeAndSafeAreaAtLayout) {
  auto window = show(hosting);
  window->setSafeAreaInsets({47, 0, 34, 0});
  window->layoutIfNeeded();
  const auto& tree = hosting->tree();
  EXPECT_EQ(tree->size(), (Size{390, 844}));
  EXPECT_EQ(tree->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));
  // The lines are centred in the safe area.
  EXPECT_EQ(tree->root()->frame(), (Rect{175, 47 + (763 - 24) / 2.0, 40, 24}));

  hosting->view()->setFrame({0, 0, 200, 300});
  hosting->view()->layoutIfNeeded();
  EXPECT_EQ(tree->size(), (Size{200, 300}));

  hosting->view()->setBackgroundColor(UIColor(0, 0, 0, 0));
  EXPECT_EQ(hosting->view()->backgroundColor(), UIColor(0, 0, 0, 0));
}

TEST_F(Hosting, AnOverriddenStyleBecomesTheTreesColourSchemeAndFollowsChanges) {
  ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  const auto& tree = hosting->tree();
  EXPECT_FALSE(tree->environment().contains<ColorSchemeKey>());

  hosting->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);
  EXPECT_EQ(tree->environment().get<ColorSchemeKey>(), ColorScheme::dark);
  // Light by override is not the same as light by default: it stays when
  // the current style changes.
  hosting->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
  EXPECT_TRUE(tree->environment().contains<ColorSchemeKey>());
  EXPECT_EQ(tree->environment().get<ColorSchemeKey>(), ColorScheme::light);

  // An override of a parent reaches a hosting controller that is its child.
  auto parent = std::make_shared<ViewController>();
  auto child = std::make_shared<HostingController>(Text("Hi"));
  parent->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);
  parent->addChild(child);
  EXPECT_EQ(child->tree()->environment().get<ColorSchemeKey>(), ColorScheme::dark);
  parent->setOverrideUserInterfaceStyle(UserInterfaceStyle::unspecified);
  EXPECT_FALSE(child->tree()->environment().contains<ColorSchemeKey>());
}

TEST_F(Hosting, AWrappedControllerJoinsTheHostingControllerAndSeesItsTransitions) {
  auto log = std::make_shared<Log>();
  auto updates = std::make_shared<int>(0);
  auto screen = std::make_shared<HostingController>(
      ZStack({Text("Screen").font(Font::system(20)),
              ViewControllerWrapper(WrappedObserver{log, updates})}));
  auto navigation = std::make_shared<NavigationController>();
  navigation->setViewControllers({std::make_shared<ViewController>()}, false);
  auto window = show(navigation);

  navigation->pushViewController(screen, true);
  ASSERT_EQ(screen->children().size(), 1u);
  auto observer = screen->children().front();
  EXPECT_EQ(observer->view()->superview(), screen->view());
  EXPECT_EQ(*updates, 1);
  EXPECT_EQ(*log, (Log{"observer didLoad", "observer willMove", "observer didMove",
                       "observer willAppear"}));
  advance(0.35);
  EXPECT_EQ(log->back(), "observer transition ended");
  // It takes the space it is offered: the whole screen.
  EXPECT_EQ(observer->view()->frame(), (Rect{0, 0, 390, 844}));
  log->clear();

  // Gone from the tree, gone from the controller.
  screen->setRootView(Text("Screen"));
  screen->tree()->update();
  EXPECT_TRUE(screen->children().empty());
  EXPECT_EQ(observer->view()->superview(), nullptr);
  EXPECT_EQ(*log, (Log{"observer willMove(none)", "observer willDisappear", "observer didDisappear",
                       "observer didMove(none)"}));
}

}  // namespace
}  // namespace platform::ui::controllers::testing
