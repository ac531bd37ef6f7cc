// The window painter: what each view property does to the pixels, the
// layouts of the navigation bar and of alerts that taps share with the
// painting, and snapshots of whole controller hierarchies, light and dark.

#include "platform/ui/screen/window_painter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/animated_transitioning.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/screen/alert_panel.h"
#include "platform/ui/screen/navigation_bar.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "tests/support/row_name.h"

namespace platform::ui::controllers::testing {
namespace {

using ui::testing::matchesSnapshot;
using ui::testing::pixelNear;

// Sizes the screen to the test, so pixel positions follow from the numbers given here. The paint
// scale is chosen separately in each call to paintWindow.
std::shared_ptr<Window> paintedWindow(double width, double height) {
  return std::make_shared<Window>(std::make_shared<Screen>(Screen::Size{width, height}, 1));
}

// The frame is in the coordinates of whichever view the result is added to.
std::shared_ptr<View> coloured(Rect frame, UIColor color) {
  auto view = std::make_shared<View>(frame);
  view->setBackgroundColor(color);
  return view;
}

// Each of the three colours fills one channel and leaves the others at zero, so a mix of two
// layers can be read off the channels.
const UIColor kPaintedRed{1, 0, 0, 1};
const UIColor kPaintedBlue{0, 0, 1, 1};
const UIColor kPaintedGreen{0, 1, 0, 1};

// A view that draws a square of its own over its background.
class SquareDrawingView final : public View {
 public:
  using View::View;
  // Draws in the view's own coordinates: in a view at (10, 10) the square covers 10 to 20 in the
  // window on both axes.
  void draw(Painter& painter) const override {
    painter.fill(Path::rect({0, 0, 10, 10}), Color::black);
  }
};

// Paints its first subview itself between two layers of its own.
class LayeringView final : public View {
 public:
  using View::View;
  // The order is what the tests probe: red over the whole bounds, then the first subview, then a
  // green square on top. The painter calls this before it goes on to the remaining subviews.
  void draw(Painter& painter) const override {
    painter.fill(Path::rect(bounds()), Color{1, 0, 0, 1});
    if (!subviews().empty()) paintView(*subviews().front(), painter);
    painter.fill(Path::rect({0, 0, 10, 10}), Color{0, 1, 0, 1});
  }
  // Tells the painter which subview to skip. Without it the first subview would be painted a
  // second time after draw() and cover the green square. Subviews are compared by identity, and
  // those after the first are left to the painter.
  bool drawsSubview(const View& subview) const override {
    return !subviews().empty() && subviews().front().get() == &subview;
  }
};

// In window points the blue subview covers 10 to 30 and the green square 10 to 20. So (15, 15)
// must be green and (25, 25) blue, where red would mean the subview was never painted.
void showLayeringView(Window& window) {
  auto view = std::make_shared<LayeringView>(Rect{10, 10, 30, 30});
  view->addSubview(coloured({0, 0, 20, 20}, kPaintedBlue));
  window.addSubview(view);
}

struct ViewPaintingCase {
  std::string name;
  std::function<void(Window&)> build;
  // In window points; the test scales it to pixels.
  Point probe;
  Pixel expected;
};

class ViewPainting : public ControllerTest, public ::testing::WithParamInterface<ViewPaintingCase> {
 protected:
  // Held for the whole test, so an empty window is white whatever style the desktop has.
  ScopedUserInterfaceStyle light_{UserInterfaceStyle::light};
};

TEST_P(ViewPainting, ProbesThePixel) {
  auto window = paintedWindow(60, 60);
  GetParam().build(*window);
  // Painting at scale 2 also checks that frames are scaled. A probe at 29 reads pixel 58, still
  // inside a frame that ends at 30 points, which is pixel 60.
  const Painter painter = paintWindow(*window, 2);
  // Compared with a tolerance, as blended channels such as 127.5 may round either way.
  EXPECT_TRUE(pixelNear(painter.pixel(int(GetParam().probe.x * 2), int(GetParam().probe.y * 2)),
                        GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewPainting,
    ::testing::Values(
        ViewPaintingCase{
            "NothingShowsTheLightBackground", [](Window&) {}, {30, 30}, {255, 255, 255, 255}},
        ViewPaintingCase{"ABackgroundFillsTheFrame",
                         [](Window& w) {
                           // The frame runs from 10 to 30, so 29 is just inside and 31, in the
                           // next case, just outside.
                           w.addSubview(coloured({10, 10, 20, 20}, kPaintedRed));
                         },
                         {29, 29},
                         {255, 0, 0, 255}},
        ViewPaintingCase{"NothingOutsideTheFrame",
                         [](Window& w) {
                           w.addSubview(coloured({10, 10, 20, 20}, kPaintedRed));
                         },
                         {31, 31},
                         {255, 255, 255, 255}},
        ViewPaintingCase{"AHiddenViewAndItsSubviewsAreNotPainted",
                         [](Window& w) {
                           // The child has a colour of its own and fills the parent. White at the
                           // probe therefore proves that hiding reaches the subviews too.
                           auto parent = coloured({10, 10, 20, 20}, kPaintedRed);
                           parent->addSubview(coloured({0, 0, 20, 20}, kPaintedBlue));
                           parent->setHidden(true);
                           w.addSubview(parent);
                         },
                         {20, 20},
                         {255, 255, 255, 255}},
        ViewPaintingCase{"AlphaBlendsOverWhatIsBelow",
                         [](Window& w) {
                           auto view = coloured({10, 10, 20, 20}, kPaintedRed);
                           // Half red over white: red stays 255, the other channels become 255 x
                           // 0.5, about 128.
                           view->setAlpha(0.5);
                           w.addSubview(view);
                         },
                         {20, 20},
                         {255, 128, 128, 255}},
        // A plain view paints its background without a layer: both alphas
        // still count.
        ViewPaintingCase{"AlphaTimesATranslucentBackground",
                         [](Window& w) {
                           // The colour's alpha and the view's multiply to 0.25, so green and blue
                           // keep 255 x 0.75, about 191. Dropping either alpha would give 128.
                           auto view = coloured({10, 10, 20, 20}, UIColor{1, 0, 0, 0.5});
                           view->setAlpha(0.5);
                           w.addSubview(view);
                         },
                         {20, 20},
                         {255, 191, 191, 255}},
        // The parent's alpha applies to its subviews as one layer: where a
        // blue child covers a red one, no red shows through.
        ViewPaintingCase{"AlphaAppliesToTheSubviewsAsOneLayer",
                         [](Window& w) {
                           // In the window red covers 10 to 40 and blue 20 to 50, so the probe at
                           // 30 lies in both. Blue at half over white gives (128, 128, 255).
                           // Fading each child separately would let red in and give about (128,
                           // 64, 191).
                           auto parent = std::make_shared<View>(Rect{10, 10, 40, 40});
                           parent->addSubview(coloured({0, 0, 30, 30}, kPaintedRed));
                           parent->addSubview(coloured({10, 10, 30, 30}, kPaintedBlue));
                           parent->setAlpha(0.5);
                           w.addSubview(parent);
                         },
                         {30, 30},
                         {128, 128, 255, 255}},
        ViewPaintingCase{"AClippingViewCutsItsSubviews",
                         [](Window& w) {
                           auto parent = coloured({10, 10, 20, 20}, kPaintedRed);
                           // The child reaches from 20 to 50 in the window while its parent ends
                           // at 30, so the probe at 35 sees the part sticking out.
                           parent->addSubview(coloured({10, 10, 30, 30}, kPaintedGreen));
                           parent->setClipsToBounds(true);
                           w.addSubview(parent);
                         },
                         {35, 35},
                         {255, 255, 255, 255}},
        ViewPaintingCase{"AViewThatDoesNotClipLetsItsSubviewsOut",
                         [](Window& w) {
                           auto parent = coloured({10, 10, 20, 20}, kPaintedRed);
                           // The same views and probe as in the clipping case, without clipping,
                           // so the two results differ by that setting alone.
                           parent->addSubview(coloured({10, 10, 30, 30}, kPaintedGreen));
                           w.addSubview(parent);
                         },
                         {35, 35},
                         {0, 255, 0, 255}},
        ViewPaintingCase{"TheBoundsOriginMovesTheSubviews",
                         [](Window& w) {
                           auto parent = std::make_shared<View>(Rect{10, 10, 40, 40});
                           // With the bounds starting at (20, 20), a child at (20, 20) lands in
                           // the parent's corner, at 10 to 15 in the window. If the origin were
                           // ignored it would be at 30 to 35, and the probe at 12 would find
                           // white.
                           parent->setBounds({20, 20, 40, 40});
                           parent->addSubview(coloured({20, 20, 5, 5}, kPaintedBlue));
                           w.addSubview(parent);
                         },
                         {12, 12},
                         {0, 0, 255, 255}},
        ViewPaintingCase{"LaterSubviewsCoverEarlierOnes",
                         [](Window& w) {
                           w.addSubview(coloured({10, 10, 20, 20}, kPaintedRed));
                           // Both views cover 15 to 30, so the one added last decides the pixel at
                           // 20.
                           w.addSubview(coloured({15, 15, 20, 20}, kPaintedGreen));
                         },
                         {20, 20},
                         {0, 255, 0, 255}},
        ViewPaintingCase{"AViewsOwnDrawingLiesOverItsBackground",
                         [](Window& w) {
                           auto view = std::make_shared<SquareDrawingView>(Rect{10, 10, 20, 20});
                           view->setBackgroundColor(kPaintedRed);
                           w.addSubview(view);
                         },
                         {15, 15},
                         {0, 0, 0, 255}},
        ViewPaintingCase{"AViewsOwnDrawingLiesUnderItsSubviews",
                         [](Window& w) {
                           auto view = std::make_shared<SquareDrawingView>(Rect{10, 10, 20, 20});
                           // Exactly as large as the black square, so the probe is green if the
                           // subview comes after draw() and black if it comes before.
                           view->addSubview(coloured({0, 0, 10, 10}, kPaintedGreen));
                           w.addSubview(view);
                         },
                         {15, 15},
                         {0, 255, 0, 255}},
        ViewPaintingCase{"ASubviewAViewPaintsItselfIsNotPaintedAgainOnTop",
                         showLayeringView,
                         {15, 15},
                         {0, 255, 0, 255}},
        ViewPaintingCase{"ASubviewAViewPaintsItselfLiesOverWhatWasPaintedBefore",
                         showLayeringView,
                         {25, 25},
                         {0, 0, 255, 255}},
        ViewPaintingCase{"ADarkRootGivesTheDarkBackground",
                         [](Window& w) {
                           // The background follows the root controller's override, which must win
                           // over the light style the fixture sets.
                           auto root = std::make_shared<ViewController>();
                           root->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);
                           w.setRootViewController(root);
                         },
                         {30, 30},
                         {0, 0, 0, 255}}),
    kit::testing::RowName());

// Painting lays the window out first: a view pinned to the window follows
// its size without anyone asking for a layout.
TEST_F(ControllerTest, PaintingLaysTheWindowOut) {
  ScopedUserInterfaceStyle light{UserInterfaceStyle::light};
  auto window = paintedWindow(60, 60);
  auto root = std::make_shared<ViewController>();
  // No size is given here: the view has to take it from the window.
  root->view()->setBackgroundColor(kPaintedBlue);
  window->setRootViewController(root);
  // Shrinks the view away from the probe, so blue at (50, 50) can come from a fresh layout alone.
  root->view()->setFrame({0, 0, 10, 10});
  // Marks a layout as due without running it. The superview is marked because it is the one that
  // places this view.
  root->view()->superview()->setNeedsLayout();
  const Painter painter = paintWindow(*window);
  EXPECT_TRUE(pixelNear(painter.pixel(50, 50), {0, 0, 255, 255}));
}

// The screens of the hierarchy snapshots: a title, a line of text and a
// coloured block under the bar, on a surface of the colour scheme.
struct PaintedScreen {
  std::string title;
  std::string line;
  Color accent;

  // Reads the colour scheme from the environment, so one body serves both the light and the dark
  // snapshot. The accent stays the same in both.
  ui::View body() const {
    const bool dark = useEnvironment<ColorSchemeKey>() == ColorScheme::dark;
    const Color surface = dark ? Color{0.11, 0.11, 0.12, 1} : Color{0.96, 0.96, 0.97, 1};
    // The order of the modifiers matters: padding insets the content, the infinite frame then
    // grows to the whole screen with the content at its top left, and the background comes last so
    // that it fills all of that area. Put before the frame, it would colour just the padded
    // content.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {
                      Text(title).font(Font::custom("DejaVu Sans", 24, std::nullopt).bold()),
                      Text(line).font(Font::custom("DejaVu Sans", 15, std::nullopt)),
                      RoundedRectangle(10).fill(accent).frame(std::nullopt, 80),
                  })
        .padding(EdgeInsets{16, 16, 16, 16})
        .frame({.maxWidth = INFINITY, .maxHeight = INFINITY, .alignment = Alignment::topLeading()})
        .background(surface);
  }
};

std::shared_ptr<HostingController> paintedScreen(std::string title, std::string line,
                                                 Color accent) {
  return std::make_shared<HostingController>(
      PaintedScreen{std::move(title), std::move(line), accent});
}

// An item with an image and no title; its action does nothing, as these tests don't tap it.
std::shared_ptr<BarButtonItem> exitItem() {
  auto item = std::make_shared<BarButtonItem>(std::nullopt, "exit", [] {});
  item->setAccessibilityIdentifier("exit");
  return item;
}

// As the kit's screens ask for it: a transparent bar, the kit's arrow as the
// back indicator moved in by its alignment insets, titles hidden.
NavigationBarAppearance kitBarAppearance(UIColor tint) {
  NavigationBarAppearance bar;
  bar.background = NavigationBarAppearance::Background::transparent;
  // The negative leading inset moves the arrow 12 points further in. The bar test below sees this
  // as x = 20 instead of the standard 8.
  const BarImage arrow{Image::named("arrow-back").renderingMode(TemplateRenderingMode::template_),
                       tint,
                       {.top = 0, .leading = -12, .bottom = 0, .trailing = 0}};
  bar.backIndicatorImage = arrow;
  bar.backIndicatorTransitionMaskImage = arrow;
  // The title is hidden by a clear colour; the back button itself stays.
  bar.buttonTitleColor = Color::clear.uiColor();
  return bar;
}

// A sheet on the lower part of the container over a dimming view of its
// own, as custom presentations place theirs.
class DimmingSheetPresentation final : public PresentationController {
 public:
  using PresentationController::PresentationController;

  // In a container of 320 by 480 this gives a sheet 264 points from the top and 216 high, the two
  // shares adding up to the full height. Without a container there is nothing to measure, and the
  // frame is empty.
  Rect frameOfPresentedViewInContainerView() const override {
    if (!containerView()) return {};
    const Rect area = containerView()->bounds();
    return {0, area.height * 0.55, area.width, area.height * 0.45};
  }
  // Index 0 puts the dimming view at the bottom of the container, so it darkens the presenter and
  // not the sheet.
  void presentationTransitionWillBegin() override {
    dimming_->setFrame(containerView()->bounds());
    containerView()->insertSubview(dimming_, 0);
  }
  // Keeps the dimming over the whole container when its size changes after the presentation has
  // begun.
  void containerViewDidLayoutSubviews() override {
    if (containerView()) dimming_->setFrame(containerView()->bounds());
  }

 private:
  // Made once with the controller and kept, because it is placed in one callback and resized in
  // another. It has no frame until the presentation begins.
  std::shared_ptr<View> dimming_ = [] {
    auto view = std::make_shared<View>();
    view->setBackgroundColor(UIColor(0, 0, 0, 0.45));
    return view;
  }();
};

class DimmingSheetDelegate final : public TransitioningDelegate {
 public:
  // Gives each presentation a controller of its own, and with it a dimming view of its own. The
  // source isn't needed.
  std::shared_ptr<PresentationController> presentationController(
      const std::shared_ptr<ViewController>& presented,
      const std::shared_ptr<ViewController>& presenting,
      const std::shared_ptr<ViewController>& /*source*/) override {
    return std::make_shared<DimmingSheetPresentation>(presented, presenting);
  }
};

// What each snapshot shows, built in a window of 320 by 480 points.
struct Hierarchy {
  std::shared_ptr<Window> window = paintedWindow(320, 480);
  std::shared_ptr<NavigationController> navigation;
  std::shared_ptr<HostingController> first;
  std::shared_ptr<HostingController> second;
  // Kept here so that the delegate lives as long as the hierarchy, whether or not the presented
  // controller owns it.
  std::shared_ptr<DimmingSheetDelegate> sheetDelegate;
};

const Color kPaintedAccent{0.21, 0.25, 0.96, 1};
const UIColor kPaintedTint{0.85, 0.2, 0.45, 1};

void showPushedScreen(Hierarchy& h) {
  h.navigation = std::make_shared<NavigationController>();
  h.first = paintedScreen("Welcome", "Have your document ready.", kPaintedAccent);
  h.first->navigationItem().setRightBarButtonItem(exitItem());
  h.second = paintedScreen("Front side", "Hold your document flat.", Color{0.1, 0.6, 0.3, 1});
  h.second->navigationItem().setRightBarButtonItem(exitItem());
  // Given to the second screen alone, as the bar takes its look from the controller on top. Both
  // the standard and the scroll-edge look are set, so the bar is the same whichever of them
  // applies.
  const auto appearance = kitBarAppearance(kPaintedTint);
  h.second->navigationItem().standardAppearance = appearance;
  h.second->navigationItem().scrollEdgeAppearance = appearance;
  // The first screen has to be in place before the push, otherwise the second would be the root
  // and have no back button. Nothing is animated, so the image shows the final state.
  h.navigation->setViewControllers({h.first}, false);
  h.navigation->navigationBar().setTintColor(kPaintedTint);
  h.window->setRootViewController(h.navigation);
  h.navigation->pushViewController(h.second, false);
}

// The platform's own bar: its material, a chevron and "Back" in the accent
// colour, a title button on the right.
void showPushedScreenUnderAStandardBar(Hierarchy& h) {
  h.navigation = std::make_shared<NavigationController>();
  h.first = paintedScreen("Welcome", "Have your document ready.", kPaintedAccent);
  h.second = paintedScreen("Settings", "Choose a language.", Color{0.5, 0.3, 0.8, 1});
  h.second->navigationItem().setRightBarButtonItem(
      std::make_shared<BarButtonItem>("Help", std::nullopt, [] {}));
  // Setting both screens at once leaves the second on top with the first below it, which is enough
  // for a back button. No appearance is set, so the bar falls back to its defaults.
  h.navigation->setViewControllers({h.first, h.second}, false);
  h.window->setRootViewController(h.navigation);
}

void showAlertOverPushedScreen(Hierarchy& h) {
  showPushedScreen(h);
  // The alert is presented by the navigation controller, so the pushed screen and its bar are both
  // underneath it.
  auto alert =
      std::make_shared<AlertController>("Leave the verification?", "Your progress will be lost.");
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::cancel));
  alert->addAction(std::make_shared<AlertAction>("Leave", AlertAction::Style::destructive));
  h.navigation->present(alert, false);
}

void showSheetOverDimmedPresenter(Hierarchy& h) {
  h.first = paintedScreen("Your photo", "Check that it is sharp.", kPaintedAccent);
  // The presenter is the root itself, without a navigation controller, so this image has no bar.
  h.window->setRootViewController(h.first);
  h.second = paintedScreen("Tips", "Use daylight.", Color{0.95, 0.6, 0.1, 1});
  h.sheetDelegate = std::make_shared<DimmingSheetDelegate>();
  // The custom style is what makes the presentation ask the delegate for its controller. Style and
  // delegate must both be set before present().
  h.second->setModalPresentationStyle(ModalPresentationStyle::custom);
  h.second->setTransitioningDelegate(h.sheetDelegate);
  h.first->present(h.second, false);
}

struct HierarchyCase {
  std::string name;
  std::function<void(Hierarchy&)> build;
  // Left empty in the table below, which goes through inLightAndDark before the test reads it.
  UserInterfaceStyle style;
  std::string snapshot;
};

class HierarchySnapshot : public ControllerTest,
                          public ::testing::WithParamInterface<HierarchyCase> {
 protected:
  // The measurer is set after the base set-up, so nothing there can replace it. The snapshots need
  // the measures of real fonts.
  void SetUp() override {
    ControllerTest::SetUp();
    Application::shared().setTextMeasurer(std::make_shared<PangoTextMeasurer>());
  }
};

TEST_P(HierarchySnapshot, MatchesTheCommittedImage) {
  // The desktop's style is the other one: the controllers' override wins.
  ScopedUserInterfaceStyle desktop{GetParam().style == UserInterfaceStyle::dark
                                       ? UserInterfaceStyle::light
                                       : UserInterfaceStyle::dark};
  Hierarchy h;
  GetParam().build(h);
  // Set after building, so it also has to reach screens that already exist, pushed and presented
  // ones included.
  h.window->rootViewController()->setOverrideUserInterfaceStyle(GetParam().style);
  // Lets the trees take in the new colour scheme before they are painted.
  runMainQueueTurn();
  const Painter painter = paintWindow(*h.window, 1);
  EXPECT_TRUE(matchesSnapshot(painter, GetParam().snapshot));
}

// The rows give a name, a builder and an image name. The empty braces stand for the style.
INSTANTIATE_TEST_SUITE_P(
    Hierarchies, HierarchySnapshot,
    ::testing::ValuesIn(kit::testing::inLightAndDark<HierarchyCase>({
        {"PushedScreen", showPushedScreen, {}, "window_pushed"},
        {"StandardBar", showPushedScreenUnderAStandardBar, {}, "window_standard_bar"},
        {"Alert", showAlertOverPushedScreen, {}, "window_alert"},
        {"Sheet", showSheetOverDimmedPresenter, {}, "window_sheet"},
    })),
    kit::testing::RowName());

// Whether a change of a view marks the screen for a new paint.
struct ScreenMarkCase {
  std::string name;
  // Gets both views because some changes concern the parent, such as adding a subview, and the
  // others the child.
  std::function<void(View& parent, View& child)> change;
  bool marks;
};

class ScreenMarks : public ControllerTest, public ::testing::WithParamInterface<ScreenMarkCase> {};

TEST_P(ScreenMarks, FollowWhatTheViewShows) {
  // Neither view is in a window, so the mark checked here doesn't depend on one.
  auto parent = std::make_shared<View>(Rect{0, 0, 50, 50});
  auto child = std::make_shared<View>(Rect{5, 5, 10, 10});
  parent->addSubview(child);
  // Colour and alpha get known starting values, so that the cases can set the same value again and
  // expect no mark.
  child->setBackgroundColor(kPaintedRed);
  child->setAlpha(0.5);
  // Building the views has marked the screen already. Taking the mark clears it, so the second
  // call reports on the change alone.
  takeNeedsDisplay();
  GetParam().change(*parent, *child);
  EXPECT_EQ(takeNeedsDisplay(), GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ScreenMarks,
    ::testing::Values(
        ScreenMarkCase{"ANewFrame",
                       [](View&, View& c) {
                         // One point to the right of the starting frame {5, 5, 10, 10}; the next
                         // case sets that frame again.
                         c.setFrame({6, 5, 10, 10});
                       },
                       true},
        ScreenMarkCase{"TheSameFrame",
                       [](View&, View& c) {
                         c.setFrame({5, 5, 10, 10});
                       },
                       false},
        ScreenMarkCase{"NewBounds",
                       [](View&, View& c) {
                         // Just the origin changes, not the size. It still counts, since it moves
                         // what the view shows of its subviews.
                         c.setBounds({2, 0, 10, 10});
                       },
                       true},
        ScreenMarkCase{"ANewColour", [](View&, View& c) { c.setBackgroundColor(kPaintedBlue); },
                       true},
        ScreenMarkCase{"TheSameColour", [](View&, View& c) { c.setBackgroundColor(kPaintedRed); },
                       false},
        ScreenMarkCase{"NoColour", [](View&, View& c) { c.setBackgroundColor(std::nullopt); },
                       true},
        ScreenMarkCase{"ANewAlpha", [](View&, View& c) { c.setAlpha(1); }, true},
        ScreenMarkCase{"TheSameAlphaAfterClamping", [](View&, View& c) { c.setAlpha(0.5); }, false},
        ScreenMarkCase{"Hiding", [](View&, View& c) { c.setHidden(true); }, true},
        ScreenMarkCase{"ShowingWhatIsShown", [](View&, View& c) { c.setHidden(false); }, false},
        ScreenMarkCase{"Clipping", [](View&, View& c) { c.setClipsToBounds(true); }, true},
        ScreenMarkCase{"AddingASubview",
                       [](View& p, View&) { p.addSubview(std::make_shared<View>()); }, true},
        ScreenMarkCase{"RemovingASubview", [](View&, View& c) { c.removeFromSuperview(); }, true},
        ScreenMarkCase{"ANewLayoutRequestAlone", [](View& p, View&) { p.setNeedsLayout(); },
                       false}),
    kit::testing::RowName());

// A page sheet dims what it covers as far as it has come in from below.
TEST_F(ControllerTest, APageSheetDimsThePresenterAsItComesIn) {
  ScopedUserInterfaceStyle light{UserInterfaceStyle::light};
  auto window = paintedWindow(40, 100);
  auto presenter = std::make_shared<ViewController>();
  presenter->view()->setBackgroundColor(UIColor(1, 1, 1, 1));
  window->setRootViewController(presenter);
  auto sheet = std::make_shared<ViewController>();
  sheet->view()->setBackgroundColor(kPaintedBlue);
  sheet->setModalPresentationStyle(ModalPresentationStyle::pageSheet);
  // Not animated: the loop below places the sheet by hand and so plays the steps of the way in.
  presenter->present(sheet, false);

  // The top edge of the sheet, and the colour the presenter must then have above it.
  struct Step {
    double sheetTop;
    Pixel presenter;
  };
  // Black at 0.4 at rest: halfway in, 0.2 over white.
  for (const Step& step : {Step{50, {204, 204, 204, 255}}, Step{75, {230, 230, 230, 255}},
                           Step{100, {255, 255, 255, 255}}}) {
    sheet->view()->setFrame({0, step.sheetTop, 40, 100});
    const Painter painter = paintWindow(*window);
    // Row 10 is above the sheet in each step, so it shows the presenter with the dimming over it
    // and never the sheet.
    EXPECT_TRUE(pixelNear(painter.pixel(20, 10), step.presenter)) << step.sheetTop;
    // At 100 the sheet starts right below the last row, 99, and has no pixel to probe. In the
    // other steps that row must be pure blue: the dimming lies under the sheet.
    if (step.sheetTop < 100) {
      EXPECT_TRUE(pixelNear(painter.pixel(20, 99), {0, 0, 255, 255}));
    }
  }
}

// The bar's buttons as the top controller asks for them; taps share them.
struct BarLayoutCase {
  std::string name;
  std::function<void(NavigationController&)> build;
  // In the order the layout lists its buttons, which is compared as well.
  std::vector<NavigationBarButton::Kind> kinds;
};

class BarLayout : public ControllerTest, public ::testing::WithParamInterface<BarLayoutCase> {};

TEST_P(BarLayout, PlacesTheButtons) {
  auto window = paintedWindow(320, 480);
  auto navigation = std::make_shared<NavigationController>();
  // The builders find one plain root here, so a single push is enough to make a back button
  // possible.
  navigation->setViewControllers({std::make_shared<ViewController>()}, false);
  window->setRootViewController(navigation);
  GetParam().build(*navigation);
  // Computes the layout without painting anything, straight from the state of the navigation
  // controller.
  const auto layout = layoutNavigationBar(*navigation, *Application::shared().textMeasurer());
  ASSERT_TRUE(layout);
  std::vector<NavigationBarButton::Kind> kinds;
  for (const auto& button : layout->buttons) {
    kinds.push_back(button.kind);
    // Holds in both directions: a back button has no item behind it, and every other button must
    // have one for a tap to act on.
    EXPECT_EQ(button.item == nullptr, button.kind == NavigationBarButton::Kind::back);
    // The width may grow with a title, but neither side falls below 44 points, even around a small
    // image.
    EXPECT_GE(button.frame.width, 44);
    EXPECT_EQ(button.frame.height, 44);
  }
  EXPECT_EQ(kinds, GetParam().kinds);
}

using Kind = NavigationBarButton::Kind;

// The pushed controller has no items, so whatever the bar then shows comes from the push or from
// what the case adds.
void pushPlain(NavigationController& navigation) {
  navigation.pushViewController(std::make_shared<ViewController>(), false);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, BarLayout,
    ::testing::Values(BarLayoutCase{"ARootScreenHasNoBackButton", [](NavigationController&) {}, {}},
                      BarLayoutCase{"ARootScreensItems",
                                    [](NavigationController& n) {
                                      // Items belong to the controller on top, not to the bar, so
                                      // they are set on its navigation item.
                                      auto& item = n.topViewController()->navigationItem();
                                      item.setLeftBarButtonItem(std::make_shared<BarButtonItem>(
                                          "Help", std::nullopt, [] {}));
                                      item.setRightBarButtonItem(exitItem());
                                    },
                                    {Kind::left, Kind::right}},
                      BarLayoutCase{"APushedScreenHasABackButton",
                                    [](NavigationController& n) {
                                      pushPlain(n);
                                      n.topViewController()->navigationItem().setRightBarButtonItem(
                                          exitItem());
                                    },
                                    {Kind::back, Kind::right}},
                      BarLayoutCase{"ALeftItemTakesTheBackButtonsPlace",
                                    [](NavigationController& n) {
                                      // After the push a back button would be due. The expected
                                      // list holds the left item alone, so the two never stand
                                      // together.
                                      pushPlain(n);
                                      n.topViewController()->navigationItem().setLeftBarButtonItem(
                                          std::make_shared<BarButtonItem>(
                                              BarButtonItem::SystemItem::done, [] {}));
                                    },
                                    {Kind::left}},
                      BarLayoutCase{"APopLeavesTheRootsButtons",
                                    [](NavigationController& n) {
                                      // Set on the root before the push, so it is out of sight
                                      // while the plain screen is on top. After the pop it must be
                                      // back, and the back button gone.
                                      n.topViewController()->navigationItem().setRightBarButtonItem(
                                          exitItem());
                                      pushPlain(n);
                                      n.popViewController(false);
                                    },
                                    {Kind::right}}),
    kit::testing::RowName());

TEST_F(ControllerTest, TheBarStandsBelowTheTopInsetAndItsButtonsAtItsEdges) {
  auto window = paintedWindow(320, 480);
  // A top inset of 20 points with the other sides at zero makes the expected numbers below easy to
  // split into inset and bar.
  window->setSafeAreaInsets({20, 0, 0, 0});
  auto navigation = std::make_shared<NavigationController>();
  auto first = std::make_shared<ViewController>();
  auto second = std::make_shared<ViewController>();
  second->navigationItem().setRightBarButtonItem(exitItem());
  navigation->setViewControllers({first, second}, false);
  window->setRootViewController(navigation);
  window->layoutIfNeeded();
  const auto layout = layoutNavigationBar(*navigation, *Application::shared().textMeasurer());
  ASSERT_TRUE(layout);
  // The bar proper is 44 points high and starts under the inset. Its background starts at the
  // window's top edge and covers both, 20 + 44 = 64.
  EXPECT_EQ(layout->bar, (Rect{0, 20, 320, 44}));
  EXPECT_EQ(layout->background, (Rect{0, 0, 320, 64}));
  // Stops the test on a wrong count, as both buttons are read by index below.
  ASSERT_EQ(layout->buttons.size(), 2u);
  // The chevron 8 points in, "Back" (17 points, 4 characters) 6 points on.
  const auto& back = layout->buttons[0];
  // Centred in the bar: 20 + (44 - 22) / 2 = 31.
  EXPECT_EQ(back.imageFrame, (Rect{8, 31, 22, 22}));
  EXPECT_EQ(back.titleFrame.x, 36);
  // The title starts at 8 + 22 + 6 = 36. Its four characters measure 34 points here, so the button
  // runs from 8 to 70, 62 wide. It takes the full height of the bar, so a tap beside the chevron
  // still counts.
  EXPECT_EQ(back.frame, (Rect{8, 20, 62, 44}));
  // The kit's 24-point image 16 points from the trailing edge.
  const auto& exit = layout->buttons[1];
  // From the right: 320 - 16 - 24 = 280. From the top: 20 + (44 - 24) / 2 = 30.
  EXPECT_EQ(exit.imageFrame, (Rect{280, 30, 24, 24}));
  // The 24-point image is widened to 44 around its centre: 280 + 12 - 22 = 270. The frame
  // therefore reaches to 314, past the image's own edge at 304.
  EXPECT_EQ(exit.frame, (Rect{270, 20, 44, 44}));

  // The kit's indicator sits 12 points further in; its tint wins.
  const auto appearance = kitBarAppearance(kPaintedTint);
  // Changes the look of the controller already on top. The layout is computed afresh on each call,
  // so no new push is needed.
  second->navigationItem().standardAppearance = appearance;
  const auto kitLayout = layoutNavigationBar(*navigation, *Application::shared().textMeasurer());
  ASSERT_TRUE(kitLayout);
  // The standard 8 points plus the inset of 12 give 20. This image is 24 points high, so it starts
  // at 30 where the chevron started at 31.
  EXPECT_EQ(kitLayout->buttons[0].imageFrame, (Rect{20, 30, 24, 24}));
  EXPECT_EQ(kitLayout->buttons[0].tint, Color::fromUIColor(kPaintedTint));
  // A transparent bar has neither background layers nor a shadow line, so the content beneath
  // shows through unchanged.
  EXPECT_TRUE(kitLayout->backgroundLayers.empty());
  EXPECT_FALSE(kitLayout->shadow);

  // With the bar hidden there is no layout at all rather than an empty one, so callers must check
  // the result before using it.
  navigation->setNavigationBarHidden(true, false);
  EXPECT_FALSE(layoutNavigationBar(*navigation, *Application::shared().textMeasurer()));
}

// Where the alert's buttons stand: side by side, or stacked.
struct AlertLayoutCase {
  std::string name;
  AlertController::Style style;
  // Title and style of each action, in the order they are added to the alert.
  std::vector<std::pair<std::string, AlertAction::Style>> actions;
  // The actions' indices in the order their buttons stand.
  std::vector<std::size_t> order;
  bool sideBySide;
};

class AlertLayout : public ControllerTest, public ::testing::WithParamInterface<AlertLayoutCase> {};

TEST_P(AlertLayout, PlacesTheButtons) {
  auto window = paintedWindow(320, 480);
  // The top and bottom insets differ, so a panel centred in the full window would miss the
  // expected middle.
  window->setSafeAreaInsets({20, 0, 30, 0});
  auto presenter = std::make_shared<ViewController>();
  window->setRootViewController(presenter);
  auto alert = std::make_shared<AlertController>("Title", "A message.", GetParam().style);
  for (const auto& [title, style] : GetParam().actions)
    alert->addAction(std::make_shared<AlertAction>(title, style));
  // Presented before the layout is asked for, so that the panel can be placed within the window
  // and its insets.
  presenter->present(alert, false);
  const auto layout = layoutAlertPanel(*alert, *Application::shared().textMeasurer());
  ASSERT_TRUE(layout);

  std::vector<std::size_t> order;
  for (const auto& button : layout->buttons) {
    // Collected in the order the layout lists the buttons, to be compared with the expected order
    // below.
    order.push_back(button.action);
    // No button may overlap the message or stick out of the panel. The small margin allows for
    // floating-point sums of the row heights.
    EXPECT_GE(button.frame.y, layout->message->frame.maxY());
    EXPECT_LE(button.frame.maxY(), layout->panel.maxY() + 1e-9);
  }
  EXPECT_EQ(order, GetParam().order);
  // Guards the two index reads in the next check.
  ASSERT_GE(layout->buttons.size(), 2u);
  // Equal tops mean one row, different tops a stack.
  EXPECT_EQ(layout->buttons[0].frame.y == layout->buttons[1].frame.y, GetParam().sideBySide);
  if (GetParam().style == AlertController::Style::alert) {
    EXPECT_EQ(layout->panel.width, 270);
    // The middle of the area between the insets: 20 + (480 - 50) / 2 = 235, not 240, the middle of
    // the window.
    EXPECT_EQ(layout->panel.midY(), 20 + (480 - 50) / 2.0);
  } else {
    // An action sheet hangs from the bottom instead: 8 points above the inset, with its lower edge
    // at 480 - 30 - 8 = 442.
    EXPECT_EQ(layout->panel.maxY(), 480 - 30 - 8);
  }
}

using ActionStyle = AlertAction::Style;

// The cancel action moves by layout: side by side it comes first, so "Leave", "Stay" gives {1, 0};
// in a stack it comes last, so "Stay", "Retry", "Leave" gives {1, 2, 0}. The other actions keep
// the order they were added in. Two actions are stacked as well when a title is long, and on an
// action sheet even when both titles are short.
INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertLayout,
    ::testing::Values(
        AlertLayoutCase{"TwoShortActionsStandSideBySideCancelFirst",
                        AlertController::Style::alert,
                        {{"Leave", ActionStyle::destructive}, {"Stay", ActionStyle::cancel}},
                        {1, 0},
                        true},
        AlertLayoutCase{"ThreeActionsAreStackedCancelLast",
                        AlertController::Style::alert,
                        {{"Stay", ActionStyle::cancel},
                         {"Retry", ActionStyle::defaultStyle},
                         {"Leave", ActionStyle::destructive}},
                        {1, 2, 0},
                        false},
        AlertLayoutCase{"LongTitlesAreStacked",
                        AlertController::Style::alert,
                        {{"Keep the verification going", ActionStyle::defaultStyle},
                         {"Cancel", ActionStyle::cancel}},
                        {0, 1},
                        false},
        AlertLayoutCase{"AnActionSheetStandsAtTheBottom",
                        AlertController::Style::actionSheet,
                        {{"Cancel", ActionStyle::cancel}, {"Retake", ActionStyle::defaultStyle}},
                        {1, 0},
                        false}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::ui::controllers::testing
