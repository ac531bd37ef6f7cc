// A bottom sheet presented in a window: its frame, the dimming, the
// delegate's objects, and how the user closes it (a tap on the dimmed area,
// a drag down) with what is reported. Time runs on a virtual clock; drags
// feed the sheet's recogniser directly with exact velocities, and through the
// window's input as a person's would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/pralix_icon.h"
#include "Core/ui/presentation/bottom_sheet_animator.h"
#include "Core/ui/presentation/bottom_sheet_presentation_controller.h"
#include "Core/ui/presentation/bottom_sheet_transition_delegate.h"
#include "Core/ui/presentation/bottom_sheet_view_controller.h"
#include "Core/ui/screens/status.h"
#include "design-tokens/tokens_theme.h"
#include "platform/device/screen.h"
#include "platform/ui/containers.h"
#include "platform/ui/controllers/gesture_recognizer.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/inspector.h"
#include "public-api/theme.h"
#include "tests/support/rect_within.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
namespace controllers = platform::ui::controllers;
using controllers::testing::ControllerTest;
using kit::testing::within;
using std::chrono::milliseconds;

// Presents sheets in a window and follows them through the slide in, a drag or tap, the dismissal
// and its report. The fixture owns the window, the presenting controller and the list that the
// sheets' callback fills. Presenting and dismissing with animation only start a motion, so a test
// calls settle() before it reads a final state, or takes an animation mark first and inspects what
// was started. Drags go straight to the pan recogniser when exact speeds matter, or through
// touch() as timed pointer events. The NaN serves the row whose content height is not a number.
constexpr double kSheetNaN = std::numeric_limits<double>::quiet_NaN();

// Content that makes a sheet of `height` points (without the safe area): a
// sheet with a handle adds 12 + 3 + 24 points above and 12 below.
ui::View sheetContentFor(double height, bool isDismissable) {
  // A sheet of 300 points leaves 249 for the content with a handle and 276 without. The height
  // asked for must not be below these sums of 51 and 24, or the content's frame would be negative.
  const double chrome = isDismissable ? 12 + 3 + 24 + 12 : 12 + 12;
  return ui::View(platform::Color::white).frame(std::nullopt, height - chrome);
}

class BottomSheetPresentation : public ControllerTest {
 protected:
  // A phone's window with a home indicator's inset, showing a plain screen.
  void SetUp() override {
    ControllerTest::SetUp();
    window_ = std::make_shared<controllers::Window>(
        std::make_shared<platform::Screen>(platform::Screen::Size{390, 844}, 1));
    // The inset comes on top of the height a test asks for: a sheet of 300 points ends up 334
    // tall, from 510 down to 844.
    window_->setSafeAreaInsets({0, 0, 34, 0});
    root_ = std::make_shared<controllers::ViewController>();
    window_->setRootViewController(root_);
    window_->layoutIfNeeded();
  }

  // The callback captures the fixture and appends to reported_, so a dismissal reported twice
  // shows as two entries. It must not be called after the fixture is gone.
  std::shared_ptr<BottomSheetViewController> makeSheet(
      ui::View content, bool isDismissable = true,
      tokenry::TokensTheme theme = tokenry::TokensTheme()) {
    return std::make_shared<BottomSheetViewController>(
        std::move(content), isDismissable, std::move(theme),
        [this](BottomSheetDismissMethod method) { reported_.push_back(method); });
  }
  // Presents the sheet and lets the slide end.
  void present(const std::shared_ptr<BottomSheetViewController>& sheet) {
    root_->present(sheet, true);
    settle();
  }
  // Lets running animations and transitions end, and what they queued run.
  void settle() {
    // One second outlasts the slide's 0.35, so a single step reaches its end. The queue turn comes
    // after it because finished animations may have queued work, and the layout comes last so that
    // the frames read afterwards are current.
    advance(1);
    runMainQueueTurn();
    window_->layoutIfNeeded();
  }
  // The sheet must have a presentation controller, because the pointer is dereferenced without a
  // check; one of another type makes the cast throw.
  static BottomSheetPresentationController& presentation(const controllers::ViewController& sheet) {
    return dynamic_cast<BottomSheetPresentationController&>(*sheet.presentationController());
  }
  // Yields the first recogniser of the wanted type, or null when the view has none, so callers
  // assert the result before using it.
  template <class Recognizer>
  static std::shared_ptr<Recognizer> recognizer(const controllers::View& view) {
    for (const auto& candidate : view.gestureRecognizers()) {
      if (auto found = std::dynamic_pointer_cast<Recognizer>(candidate)) return found;
    }
    return nullptr;
  }
  // Animations still running from elsewhere stay listed: only those
  // started after the mark count.
  static std::uint64_t animationMark() {
    // Relies on later animations having higher ids: the mark is the highest id now running, or 0
    // when nothing runs.
    std::uint64_t mark = 0;
    for (const auto& running : controllers::runningAnimations()) mark = std::max(mark, running.id);
    return mark;
  }
  // Keeps the order of runningAnimations(), by which the slide-in test tells the fade from the
  // slide. The entries are copies, so they stay readable after the animations have ended.
  static std::vector<controllers::RunningAnimation> animationsSince(std::uint64_t mark) {
    std::vector<controllers::RunningAnimation> started;
    for (const auto& running : controllers::runningAnimations()) {
      if (running.id > mark) started.push_back(running);
    }
    return started;
  }
  // A touch's steps through the window, 10 ms apart.
  void touch(const std::vector<ui::Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      // The first point presses, the last releases and those between move. Two equal points are
      // therefore a tap, and five points are a press, three moves and a release at 0 to 40 ms. A
      // single point would press and never release.
      const auto phase = i == 0                   ? ui::PointerPhase::down
                         : i + 1 == points.size() ? ui::PointerPhase::up
                                                  : ui::PointerPhase::move;
      ui::sendPointerEvent(*window_, {phase, points[i], milliseconds(10 * int(i))});
    }
  }

  std::shared_ptr<controllers::Window> window_;
  std::shared_ptr<controllers::ViewController> root_;
  std::vector<BottomSheetDismissMethod> reported_;
};

struct SheetFrameCase {
  std::string name;
  double contentHeight;
  // Content, padding of 24 and inset of 34 add up: 276 gives 334 points, so the top is at 844 -
  // 334 = 510. Content of 2000 is held to the container's 844, and content of 0 still leaves 58.
  ui::Rect frame;
};

class BottomSheetFrame : public BottomSheetPresentation,
                         public ::testing::WithParamInterface<SheetFrameCase> {};

TEST_P(BottomSheetFrame, FitsTheContentAboveTheInsetButNeverExceedsTheContainer) {
  const auto& row = GetParam();
  auto sheet =
      makeSheet(ui::View(platform::Color::white).frame(std::nullopt, row.contentHeight), false);
  present(sheet);
  const auto expected = row.frame;
  // Both the controller's answer and the view's frame are checked, because a right answer could
  // still fail to be applied.
  EXPECT_EQ(presentation(*sheet).frameOfPresentedViewInContainerView(), expected);
  EXPECT_EQ(sheet->view()->frame(), expected);
  EXPECT_EQ(presentation(*sheet).dimmingView()->frame(), (ui::Rect{0, 0, 390, 844}));
}

// Without a handle the sheet adds 12 points above its content and 12 below.
INSTANTIATE_TEST_SUITE_P(
    BottomSheet, BottomSheetFrame,
    ::testing::Values(SheetFrameCase{"Content300", 300 - 24, {0, 510, 390, 334}},
                      SheetFrameCase{"TallerThanTheContainer", 2000, {0, 0, 390, 844}},
                      SheetFrameCase{"ZeroHeight", 0, {0, 844 - 58, 390, 58}},
                      // A frame of no number is none: the colour takes its ideal 10 points.
                      SheetFrameCase{"NotANumber", kSheetNaN, {0, 844 - 68, 390, 68}}),
    kit::testing::RowName());

TEST_F(BottomSheetPresentation, WithoutAContainerTheFrameIsZero) {
  auto sheet = makeSheet(sheetContentFor(300, true));
  // Made by hand and not by a presentation, so it has no container view; starting the transition
  // must then leave the sheet's view untouched.
  BottomSheetPresentationController controller(sheet, root_, true, tokenry::TokensTheme(), {});
  EXPECT_EQ(controller.frameOfPresentedViewInContainerView(), ui::Rect{});
  controller.presentationTransitionWillBegin();
  EXPECT_TRUE(sheet->view()->gestureRecognizers().empty()) << "nothing installed";
}

TEST_F(BottomSheetPresentation, TwoPresentationsMakeTwoPresentationControllersAndNoInteraction) {
  tokenry::TokensTheme theme = tokenry::TokensTheme().withMode(portica::ThemeMode::dark);
  auto sheet = makeSheet(sheetContentFor(300, true), true, theme);
  const auto& delegate = *sheet->transitionDelegateHolder;
  EXPECT_EQ(sheet->transitioningDelegate().get(), &delegate);
  EXPECT_EQ(sheet->modalPresentationStyle(), controllers::ModalPresentationStyle::custom);
  // Without an interaction controller the transition is not driven by the finger: the pan moves
  // the sheet's view directly, and its way out starts on release.
  EXPECT_EQ(delegate.interactionController, nullptr);
  EXPECT_EQ(sheet->transitionDelegateHolder->interactionControllerForDismissal(nullptr), nullptr);
  EXPECT_EQ(sheet->transitionDelegateHolder->interactionControllerForPresentation(nullptr),
            nullptr);

  std::vector<std::shared_ptr<controllers::PresentationController>> seen;
  for (int time = 0; time < 2; ++time) {
    present(sheet);
    // Keeps this controller alive beyond its dismissal. The reference taken next is still used
    // after it, and two objects that are both alive cannot share an address, which gives the final
    // comparison its meaning.
    seen.push_back(sheet->presentationController());
    const auto& controller = presentation(*sheet);
    EXPECT_TRUE(controller.isDismissable());
    EXPECT_EQ(controller.tokensTheme().mode(), portica::ThemeMode::dark);
    ASSERT_TRUE(controller.onDismiss());
    EXPECT_DOUBLE_EQ(controller.dimmingView()->alpha(), 1);
    EXPECT_EQ(controller.dimmingView()->superview(), controller.containerView());
    root_->dismiss(true);
    settle();
    EXPECT_EQ(controller.dimmingView()->superview(), nullptr);
  }
  EXPECT_NE(seen[0], seen[1]);
  // Each presentation adds a pan to the same view and has to take it away again, or two rounds
  // would leave two recognisers.
  EXPECT_EQ(sheet->view()->gestureRecognizers().size(), 0u) << "each presentation's own pan";
  EXPECT_TRUE(reported_.empty()) << "dismissals by code report nothing";

  // Both directions use one animator type, so isPresenting is what tells them apart. The delegate
  // is asked directly to get at the objects.
  const auto presenting = std::dynamic_pointer_cast<BottomSheetAnimator>(
      sheet->transitionDelegateHolder->animationControllerForPresented(sheet, root_, root_));
  const auto dismissing = std::dynamic_pointer_cast<BottomSheetAnimator>(
      sheet->transitionDelegateHolder->animationControllerForDismissed(sheet));
  ASSERT_TRUE(presenting && dismissing);
  EXPECT_TRUE(presenting->isPresenting);
  EXPECT_FALSE(dismissing->isPresenting);
  EXPECT_DOUBLE_EQ(presenting->transitionDuration(nullptr), 0.35);
}

TEST_F(BottomSheetPresentation, ASheetMadeWithoutOnDismissHandsNoneOn) {
  auto sheet = std::make_shared<BottomSheetViewController>(sheetContentFor(300, false), false,
                                                           tokenry::TokensTheme(), nullptr);
  present(sheet);
  EXPECT_FALSE(presentation(*sheet).isDismissable());
  // The null callback has to arrive as an empty function, which tests false, and not as a wrapper
  // that could be called.
  EXPECT_FALSE(presentation(*sheet).onDismiss());
  EXPECT_FALSE(sheet->shouldAutorotate());
  EXPECT_EQ(sheet->supportedInterfaceOrientations(),
            controllers::InterfaceOrientationMask::portrait());
}

TEST_F(BottomSheetPresentation, SlidesInWithASpringAndFadesTheDimmingIn) {
  auto sheet = makeSheet(sheetContentFor(300, true));
  // Taken before presenting; afterwards the new animations would count as old ones.
  const auto mark = animationMark();
  root_->present(sheet, true);
  // The slide, and the dimming's fade beside it.
  const auto running = animationsSince(mark);
  // The order is relied on below: the dimming's fade is started first, the slide second.
  ASSERT_EQ(running.size(), 2u);
  const auto& fade = running[0].options;
  const auto& slide = running[1].options;
  EXPECT_DOUBLE_EQ(slide.duration, 0.35);
  EXPECT_EQ(slide.curve, controllers::AnimationCurve::easeOut);
  EXPECT_EQ(slide.spring, (controllers::SpringParameters{0.9, 0.5}));
  EXPECT_DOUBLE_EQ(fade.duration, 0.35);
  EXPECT_FALSE(fade.spring);
  advance(0.35 / 2);
  // The presentation values follow the running animation, so they show where things are at half
  // time and not where they will end.
  const auto halfway = sheet->view()->presentationFrame();
  // The rest position is 510. The extra point allows for the spring carrying the sheet slightly
  // past it.
  EXPECT_GT(halfway.y, 844 - 334 - 1);
  EXPECT_LT(halfway.y, 844);
  EXPECT_GT(presentation(*sheet).dimmingView()->presentationAlpha(), 0);
  EXPECT_LT(presentation(*sheet).dimmingView()->presentationAlpha(), 1);
  settle();
  EXPECT_EQ(sheet->view()->presentationFrame(), (ui::Rect{0, 510, 390, 334}));
  EXPECT_DOUBLE_EQ(presentation(*sheet).dimmingView()->presentationAlpha(), 1);
}

// The window changes size: the sheet stays on the new bottom edge at the new
// width, with the dimming over the whole window, at rest and when the change
// comes while it slides in.
TEST_F(BottomSheetPresentation, FollowsTheWindowsNewSizeAtRestAndWhileItSlidesIn) {
  auto sheet = makeSheet(sheetContentFor(300, true));
  present(sheet);
  window_->setFrame({0, 0, 1200, 900});
  window_->layoutIfNeeded();
  // The height depends on the content and the inset, not on the window, so it stays 334 and the
  // top moves to 900 - 334 = 566.
  EXPECT_EQ(sheet->view()->frame(), (ui::Rect{0, 900 - 334, 1200, 334}));
  EXPECT_EQ(presentation(*sheet).containerView()->frame(), (ui::Rect{0, 0, 1200, 900}));
  EXPECT_EQ(presentation(*sheet).dimmingView()->frame(), (ui::Rect{0, 0, 1200, 900}));
  // Closed without animation so that the second half begins with a new presentation, in the window
  // of 1200 by 900.
  root_->dismiss(false);
  settle();

  root_->present(sheet, true);
  // 0.1 of 0.35 seconds leaves the slide under way when the size changes. It was heading for a top
  // of 566 and has to end at 640 - 334 = 306.
  advance(0.1);
  window_->setFrame({0, 0, 360, 640});
  window_->layoutIfNeeded();
  settle();
  EXPECT_EQ(sheet->view()->presentationFrame(), (ui::Rect{0, 640 - 334, 360, 334}));
  EXPECT_EQ(presentation(*sheet).dimmingView()->frame(), (ui::Rect{0, 0, 360, 640}));
}

struct SheetDimmingCase {
  std::string name;
  std::optional<std::string> overlayOverride;
  // nullopt stands for the overlay colour that the theme's own tokens give.
  std::optional<platform::Color> expected;
};

class BottomSheetDimming : public BottomSheetPresentation,
                           public ::testing::WithParamInterface<SheetDimmingCase> {};

TEST_P(BottomSheetDimming, DimsInTheOverlayColourOfTheTheme) {
  const auto& row = GetParam();
  portica::Theme theme;
  theme.mode = portica::ThemeMode::light;
  if (row.overlayOverride)
    theme.lightColors = {{portica::ColorTokens::backgroundColorOverlay, *row.overlayOverride}};
  const tokenry::TokensTheme tokens(theme);
  auto sheet = makeSheet(sheetContentFor(300, true), true, tokens);
  present(sheet);
  const auto colour = presentation(*sheet).dimmingView()->backgroundColor();
  // A view may have no background colour at all, and the optional is dereferenced on the next
  // line.
  ASSERT_TRUE(colour);
  EXPECT_EQ(platform::Color::fromUIColor(*colour),
            row.expected.value_or(tokens.color(portica::ColorTokens::backgroundColorOverlay)));
}

// The override ends in its alpha: 0x80 is 128, so the black is 128 / 255 opaque, about a half.
// Text that is no colour turns the dimming white instead of falling back on the token.
INSTANTIATE_TEST_SUITE_P(BottomSheet, BottomSheetDimming,
                         ::testing::Values(SheetDimmingCase{"TheTokensOwn", std::nullopt,
                                                            std::nullopt},
                                           SheetDimmingCase{"AnOverride", "#00000080",
                                                            platform::Color{0, 0, 0, 128 / 255.0}},
                                           SheetDimmingCase{"AnUnparsableOverride", "not a colour",
                                                            platform::Color::white}),
                         kit::testing::RowName());

// A drag on a sheet 300 points tall (266 and the inset), fed to its pan
// recogniser: how far it went and how fast it was let go.
struct SheetPanCase {
  std::string name;
  // Counted downwards from where the drag began, so a negative value is an upward drag.
  double translation;
  double velocity;
  // Dismissed (and `swipe` reported), or back at rest.
  bool dismisses;
  // Where the sheet is while the finger is down, and the dimming then.
  double draggedY;
  // One minus the dragged share of the height, kept within 0 and 1: 90 of 300 points give 0.7, an
  // upward drag leaves 1, and 500 points give 0 and not a negative value.
  double draggedAlpha;
  // The slide out's duration, when it dismisses.
  double duration = 0;
};

class BottomSheetPan : public BottomSheetPresentation,
                       public ::testing::WithParamInterface<SheetPanCase> {};

// A drag dismisses when it went further than 30 % of the height or was let go faster than 500
// points a second. Both limits are exclusive: 90 points at no speed and 10 points at exactly 500
// spring back, while 93 points or a speed of 501 dismiss.
TEST_P(BottomSheetPan, DismissesPastTheThresholdOrSpringsBack) {
  const auto& row = GetParam();
  auto sheet = makeSheet(sheetContentFor(266, true));
  present(sheet);
  const ui::Rect rest{0, 544, 390, 300};
  ASSERT_EQ(sheet->view()->frame(), rest);
  auto pan = recognizer<controllers::PanGestureRecognizer>(*sheet->view());
  ASSERT_TRUE(pan);
  const auto& dimming = presentation(*sheet).dimmingView();

  ASSERT_TRUE(pan->begin({195, 100}));
  // The start frame exists while a drag lasts: begin sets it, and the release clears it, as
  // checked further down.
  EXPECT_EQ(presentation(*sheet).panStartFrame(), rest);
  ASSERT_TRUE(pan->move({0, row.translation}, {0, row.velocity}));
  // The sheet follows the finger downwards only: 544 + 90 = 634, but -80 leaves it at 544. Nothing
  // holds it at the window's edge, so 500 points bring it to 1044.
  EXPECT_DOUBLE_EQ(sheet->view()->frame().y, row.draggedY);
  EXPECT_NEAR(dimming->alpha(), row.draggedAlpha, 1e-12);
  // Taken after the move, so that just the animation started by the release is counted.
  const auto mark = animationMark();
  ASSERT_TRUE(pan->end({0, row.velocity}));
  EXPECT_FALSE(presentation(*sheet).panStartFrame());

  const auto running = animationsSince(mark);
  // One animation carries both the sheet and the dimming, unlike the slide in, which runs two.
  ASSERT_EQ(running.size(), 1u);
  const auto& options = running.front().options;
  EXPECT_EQ(options.curve, controllers::AnimationCurve::easeOut);
  if (row.dismisses) {
    EXPECT_GE(options.duration, 0);
    EXPECT_LE(options.duration, 0.3);
    // The remaining way divided by the speed, kept between 0 and 0.3. After 200 of 300 points, 100
    // are left and take 0.05 seconds at 2000 a second; 290 at 501 would take about 0.58 and are
    // cut to 0.3; a sheet dragged past its height has no way left and takes 0.
    EXPECT_NEAR(options.duration, row.duration, 1e-9);
    EXPECT_FALSE(options.spring);
    // alpha() already gives the value the fade is heading for, although the clock has not moved
    // since the release.
    EXPECT_DOUBLE_EQ(dimming->alpha(), 0);
  } else {
    EXPECT_DOUBLE_EQ(options.duration, 0.35);
    EXPECT_EQ(options.spring, (controllers::SpringParameters{0.9, 0}));
  }
  settle();
  // Settled a second time, so that anything started by the end of the first motion has also ended
  // before the reports are read.
  settle();
  if (row.dismisses) {
    // Compares the whole list, so a second report or another method would fail too.
    EXPECT_EQ(reported_, std::vector{BottomSheetDismissMethod::swipe});
    EXPECT_FALSE(root_->presentedViewController());
  } else {
    EXPECT_TRUE(reported_.empty());
    EXPECT_EQ(root_->presentedViewController(), sheet);
    EXPECT_EQ(sheet->view()->presentationFrame(), rest);
    EXPECT_DOUBLE_EQ(dimming->presentationAlpha(), 1);
  }
}

// 30 % of 300 points is 90.
INSTANTIATE_TEST_SUITE_P(
    BottomSheet, BottomSheetPan,
    ::testing::Values(SheetPanCase{"Upward", -80, -900, false, 544, 1},
                      SheetPanCase{"ExactlyThirtyPercent", 90, 0, false, 634, 0.7},
                      // At the least speed of 1 point a second, capped.
                      SheetPanCase{"ThirtyOnePercent", 93, 0, true, 637, 0.69, 0.3},
                      SheetPanCase{"FiveHundredPointsASecond", 10, 500, false, 554, 1 - 10 / 300.0},
                      SheetPanCase{"FiveHundredAndOnePointsASecond", 10, 501, true, 554,
                                   1 - 10 / 300.0, 0.3},
                      SheetPanCase{"AFastFlick", 200, 2000, true, 744, 1 - 200 / 300.0, 0.05},
                      SheetPanCase{"BeyondTheSheetsHeight", 500, 800, true, 1044, 0, 0}),
    kit::testing::RowName());

TEST_F(BottomSheetPresentation, ACancelledDragGoesBackAndIgnoresLaterSteps) {
  auto sheet = makeSheet(sheetContentFor(300, true));
  present(sheet);
  auto pan = recognizer<controllers::PanGestureRecognizer>(*sheet->view());
  ASSERT_TRUE(pan);
  pan->begin({195, 100});
  // 200 points at 3000 a second would dismiss if the finger were lifted, so what follows is due to
  // the cancel alone.
  pan->move({0, 200}, {0, 3000});
  const auto mark = animationMark();
  ASSERT_TRUE(pan->cancel());
  const auto running = animationsSince(mark);
  ASSERT_EQ(running.size(), 1u);
  EXPECT_DOUBLE_EQ(running.front().options.duration, 0.35);
  // The curve tells this way back from the one after a release, which eases out and has a spring.
  EXPECT_EQ(running.front().options.curve, controllers::AnimationCurve::easeInOut);
  settle();
  EXPECT_EQ(sheet->view()->frame(), (ui::Rect{0, 510, 390, 334}));
  EXPECT_DOUBLE_EQ(presentation(*sheet).dimmingView()->alpha(), 1);
  // Steps without a beginning move nothing.
  presentation(*sheet).handlePan(*pan);
  EXPECT_EQ(sheet->view()->frame(), (ui::Rect{0, 510, 390, 334}));
  EXPECT_TRUE(reported_.empty());
  EXPECT_EQ(root_->presentedViewController(), sheet);
}

TEST_F(BottomSheetPresentation, ASheetWithoutHeightGoesWithAnyDownwardDrag) {
  auto sheet = makeSheet(sheetContentFor(300, true));
  present(sheet);
  auto pan = recognizer<controllers::PanGestureRecognizer>(*sheet->view());
  ASSERT_TRUE(pan);
  // Set by hand, because the padding gives a presented sheet some height. The dragged share would
  // now be divided by 0, and for a drag of 0 points it would be 0 / 0.
  sheet->view()->setFrame({0, 844, 390, 0});
  pan->begin({195, 0});
  pan->move({0, 0}, {0, 0});
  EXPECT_DOUBLE_EQ(presentation(*sheet).dimmingView()->alpha(), 1) << "no drag yet, no NaN";
  // Without a height any way down counts as the whole of it, so a single point takes the dimming
  // from 1 to 0.
  pan->move({0, 1}, {0, 0});
  EXPECT_DOUBLE_EQ(presentation(*sheet).dimmingView()->alpha(), 0);
  const auto mark = animationMark();
  pan->end({0, 0});
  const auto running = animationsSince(mark);
  ASSERT_EQ(running.size(), 1u);
  // Nothing is left to slide out, so the animation has no length, though one is still started.
  EXPECT_DOUBLE_EQ(running.front().options.duration, 0);
  settle();
  settle();
  EXPECT_EQ(reported_, std::vector{BottomSheetDismissMethod::swipe});
}

TEST_F(BottomSheetPresentation, ATapOnTheDimmingDismissesOnceAndATapOnTheSheetDoesNothing) {
  auto sheet = makeSheet(sheetContentFor(300, true));
  present(sheet);
  // On the sheet's background: nothing there takes a tap.
  touch({{195, 700}, {195, 700}});
  settle();
  EXPECT_EQ(root_->presentedViewController(), sheet);
  // On the dimmed area above it, twice: the second comes during the slide.
  touch({{195, 200}, {195, 200}});
  touch({{195, 200}, {195, 200}});
  // The method is stored at the tap, while the report waits for the end of the dismissal, so it
  // can be read here before the slide is over.
  EXPECT_EQ(presentation(*sheet).dismissMethod(), BottomSheetDismissMethod::tapOutside);
  settle();
  settle();
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(reported_, std::vector{BottomSheetDismissMethod::tapOutside});
}

TEST_F(BottomSheetPresentation, APersonDragsTheSheetAwayThroughTheWindow) {
  auto sheet = makeSheet(sheetContentFor(300, true));
  present(sheet);
  // From the handle's area, 150 points down in 40 ms.
  touch({{195, 520}, {195, 560}, {195, 600}, {195, 640}, {195, 670}});
  settle();
  settle();
  // The distance alone is enough: 30 % of 334 points is about 100, and the finger went 150,
  // whatever speed the recogniser makes of the steps.
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_EQ(reported_, std::vector{BottomSheetDismissMethod::swipe});
}

TEST_F(BottomSheetPresentation, ACancelledDismissalAndALaterOneByCodeReportNothing) {
  auto sheet = makeSheet(sheetContentFor(300, true));
  // A controller of its own, outside any presentation, lets the test call the end of a dismissal
  // by hand, first as cancelled and then as completed.
  BottomSheetPresentationController controller(
      sheet, root_, true, tokenry::TokensTheme(),
      [this](BottomSheetDismissMethod method) { reported_.push_back(method); });
  // The sheet is not presented: the request to dismiss goes nowhere.
  controller.handleTapOutside();
  EXPECT_EQ(controller.dismissMethod(), BottomSheetDismissMethod::tapOutside);
  // false stands for a dismissal that was called off, and it clears the stored method. If the
  // method stayed, the completed dismissal that follows would be reported as a tap outside.
  controller.dismissalTransitionDidEnd(false);
  EXPECT_FALSE(controller.dismissMethod());
  controller.dismissalTransitionDidEnd(true);
  EXPECT_TRUE(reported_.empty());
}

TEST_F(BottomSheetPresentation, ASheetThatIsNotDismissableClosesOnlyByCode) {
  auto sheet = makeSheet(sheetContentFor(300, false), false);
  present(sheet);
  const auto& controller = presentation(*sheet);
  // Such a sheet gets no recognisers at all, neither the pan on its view nor the tap on the
  // dimming, so no input has to be turned down later.
  EXPECT_TRUE(sheet->view()->gestureRecognizers().empty());
  EXPECT_TRUE(controller.dimmingView()->gestureRecognizers().empty());
  touch({{195, 200}, {195, 200}});
  // 280 points down, far beyond the 100 or so that would close a dismissable sheet of this height.
  touch({{195, 520}, {195, 600}, {195, 700}, {195, 800}});
  settle();
  EXPECT_EQ(root_->presentedViewController(), sheet);
  EXPECT_EQ(sheet->view()->frame(), (ui::Rect{0, 510, 390, 334}));
  root_->dismiss(true);
  settle();
  EXPECT_FALSE(root_->presentedViewController());
  EXPECT_TRUE(reported_.empty());
}

// A status screen in a sheet keeps its button off the window's edge as the
// kit's screens do: the dock's 16 points and the sheet's 12 above the safe
// area, with or without one.
TEST_F(BottomSheetPresentation, AStatusScreensButtonSitsTheKitsSpacingAboveTheBottom) {
  for (const double inset : {34.0, 0.0}) {
    // Changed before the sheet is made, so that the presentation works with this round's inset
    // from the start.
    window_->setSafeAreaInsets({0, 0, inset, 0});
    window_->layoutIfNeeded();
    const Status::ViewState state("All set", "The picture came through. You can go on.",
                                  std::nullopt, std::nullopt, std::nullopt,
                                  PralixButtonState(true, "Done", false, std::nullopt, true, [] {}),
                                  std::nullopt, false);
    auto sheet = makeSheet(Status(state), false);
    present(sheet);
    // The button belongs to the view tree inside the hosting controller, so it is looked up there
    // and not among the window's views.
    const auto button = ui::Inspector(sheet->hostingController->tree()).find("primary-button");
    ASSERT_NE(button, nullptr);
    // The button's frame counts from the sheet's top, so the sheet's own y is added to get a
    // position in the window.
    const double bottom = sheet->view()->frame().y + button->frame().maxY();
    // What is left under the button once the inset is taken off: its lower edge belongs at 782
    // with an inset of 34 and at 816 without one, 28 points clear in both cases.
    EXPECT_DOUBLE_EQ(844 - inset - bottom, 16 + 12) << "with an inset of " << inset;
    // Closed at once, so that the next round can present from the same controller.
    root_->dismiss(false);
    settle();
  }
}

// A window too short for the whole status sheet: the sheet takes the
// window's height, its button stands whole above the bottom and its text
// scrolls, with the icon whole at the top of what shows.
TEST_F(BottomSheetPresentation, AStatusSheetInAShortWindowScrollsAndKeepsItsIconAndButtonWhole) {
  window_->setSafeAreaInsets({0, 0, 0, 0});
  window_->setFrame({0, 0, 390, 240});
  window_->layoutIfNeeded();
  const Status::ViewState state(
      "All set", "Your document's country is chosen and your camera's picture came through.",
      PralixIcon::ViewState(PralixIcon::Style::neutral, PralixIcon::AnimatedCheckmark{},
                            std::nullopt),
      std::nullopt, std::nullopt, PralixButtonState(true, "Done", false, std::nullopt, true, [] {}),
      std::nullopt, false);
  auto sheet = makeSheet(Status(state), false);
  present(sheet);
  // Everything below rests on this: a sheet shorter than the window would have room for its text,
  // and the scrolling would not be tested.
  ASSERT_EQ(sheet->view()->frame(), (ui::Rect{0, 0, 390, 240}));

  const ui::Inspector inspector(sheet->hostingController->tree());
  const auto* button = inspector.find("primary-button");
  const auto* icon = inspector.findFirst("Circle");
  const auto* scroll = inspector.findFirst("ScrollView");
  ASSERT_TRUE(button && icon && scroll);
  // Node frames count from the hosting view. Converting to a null target gives window coordinates,
  // which can be compared with the window's bounds.
  const auto inWindow = [&](const ui::Node& node) {
    return sheet->hostingController->view()->convert(node.frame(), nullptr);
  };
  const ui::Rect bounds = window_->bounds();
  EXPECT_TRUE(within(inWindow(*button), bounds)) << "the button is cut";
  EXPECT_TRUE(within(inWindow(*icon), bounds)) << "the icon is cut";
  // Lying inside the window is not enough for the icon: it scrolls with the text, so it also has
  // to lie within the scroll view's frame to be seen whole.
  EXPECT_TRUE(within(inWindow(*icon), inWindow(*scroll))) << "the icon is clipped";
  EXPECT_TRUE(within(inWindow(*scroll), bounds));
  EXPECT_GT(ui::ScrollViewImpl::maximumOffset(*scroll).y, 0) << "nothing scrolls";
}

}  // namespace
}  // namespace core
