// Input through a window: hit testing over controller views, gesture
// recognisers, hosted trees (buttons, drags, scroll views, text fields),
// views that take input themselves, and what is skipped (hidden, invisible,
// disabled views; touches during a transition; what a full-screen
// presentation covers), and the buttons of navigation bars and alerts.

#include "platform/ui/input/event_dispatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/containers.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/alert_panel_layout.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/gesture_recognizer.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_bar_layout.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/tests/two_screens.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/inspector.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace platform::ui::controllers::testing {
namespace {

using std::chrono::milliseconds;

// Leaves the event's remaining fields at their defaults. The press run test needs a click count,
// so it builds its events in place.
PointerEvent pointer(PointerPhase phase, Point location, milliseconds at) {
  return {phase, location, at};
}

// A touch down and up at the point: how many of the two the window took.
int tap(Window& window, Point point, milliseconds at) {
  // Two separate statements, so the up is sent even when the window refused the down; joined by &&
  // it would not be. The sum is 2 for a touch taken from start to end and 0 for one the window
  // ignored.
  const bool down = sendPointerEvent(window, {PointerPhase::down, point, at});
  const bool up = sendPointerEvent(window, {PointerPhase::up, point, at + milliseconds(10)});
  return int{down} + int{up};
}

Point offset(Point point, double dx, double dy) {
  return {point.x + dx, point.y + dy};
}

// The fixture behind the tests here. host() stores the controller in hosting_ and lays the window
// out; centre() then reads that tree, so it needs host() first, or hosting_ set by hand as the
// transition test does.
class EventDispatchTest : public ControllerTest {
 protected:
  // A window showing the hosted view, laid out.
  std::shared_ptr<Window> host(ui::View root) {
    // Each call replaces hosting_, so in a loop over cases centre() looks in the newest tree and
    // not in one left from the case before.
    hosting_ = std::make_shared<HostingController>(std::move(root));
    auto window = show(hosting_);
    // centre() aims by the frames that this layout gives the nodes.
    window->layoutIfNeeded();
    return window;
  }
  // The centre of the element with the identifier, in the window.
  Point centre(std::string_view identifier) {
    // The node's frame is in the hosting view's coordinates; converting to nullptr gives window
    // coordinates, which pointer events use. For an unknown identifier the expectation fails and
    // the origin comes back, so the test goes on to its other checks without dereferencing null.
    Inspector inspector(hosting_->tree());
    const Node* node = inspector.find(identifier);
    EXPECT_NE(node, nullptr) << identifier;
    return node ? hosting_->view()->convert(node->frame().center(), nullptr) : Point{};
  }
  // A window whose root controller shows a plain view, and that view.
  std::pair<std::shared_ptr<Window>, std::shared_ptr<View>> plainWindow() {
    auto controller = std::make_shared<ViewController>();
    auto window = show(controller);
    window->layoutIfNeeded();
    return {window, controller->view()};
  }
  // The tree centre() searches. It is the one host() showed last, unless a test with two screens
  // points it at one of them.
  std::shared_ptr<HostingController> hosting_;
};

// Counts what the hosted controls did.
struct Counts {
  int go = 0;
  int off = 0;
  int inner = 0;
  int dragChanges = 0;
  int dragEnds = 0;
  // Compares the five counts together, so a case names just what it expects and an action that ran
  // by mistake still fails it.
  bool operator==(const Counts&) const = default;
};

// Three buttons in a column: a live one, a disabled one, and one inside a larger area that also
// has a drag. The closures keep a reference to the counts, so these must live as long as events
// reach the tree.
ui::View controls(Counts& counts) {
  // The drag needs 10 points of movement. Changes and ends are counted apart, so a drag that
  // starts and never ends can be told from one that finishes.
  DragGesture drag{10, [&counts](const DragValue&) { ++counts.dragChanges; },
                   [&counts](const DragValue&) { ++counts.dragEnds; }};
  // The fixed size gives the cases' offsets a meaning. From the centre of a 200 by 60 block, 20
  // points to the right is still inside it, while 100 points up is far past the 30 to its edge.
  auto block = [](std::string title) {
    return Text(std::move(title)).frame(200, 60).background(ui::View(Color::white));
  };
  // On the last button the identifier sits inside the padding and the drag outside it. So
  // centre("inner") is the centre of the button itself, and the drag's area reaches 40 points
  // beyond it on each side.
  return VStack({Button([&counts] { ++counts.go; }, block("Go")).accessibilityIdentifier("go"),
                 Button([&counts] { ++counts.off; }, block("Off"))
                     .disabled(true)
                     .accessibilityIdentifier("off"),
                 Button([&counts] { ++counts.inner; }, block("Inner"))
                     .accessibilityIdentifier("inner")
                     .padding(40)
                     .background(ui::View(Color::white))
                     .simultaneousGesture(drag)});
}

// One event of a touch. dx and dy count from where the touch began, not from the step before:
// moves of 6 and then 12 end 12 points away, not 18.
struct Step {
  PointerPhase phase;
  double dx = 0;
  double dy = 0;
};

// The target is an accessibility identifier in controls(). A fresh Counts is compared with
// expected once the last step is sent.
struct TouchCase {
  const char* name;
  const char* target;
  std::vector<Step> steps;
  Counts expected;
};

// The tap with some drift ends at (6, 6), about 8.5 points away, under the drag's 10, so the
// button still acts. The long drag lifts 20 points to the right, still inside the button: there
// the action stays away because the drag took the touch, not because the finger left. Moving out
// and back shows that what counts for a button is where the touch lifts.
TEST_F(EventDispatchTest, TouchesOnHostedControls) {
  const std::vector<TouchCase> cases = {
      {"a tap", "go", {{PointerPhase::down}, {PointerPhase::up}}, {.go = 1}},
      {"a tap on a disabled button", "off", {{PointerPhase::down}, {PointerPhase::up}}, {}},
      {"a drag under 10 points is a tap",
       "inner",
       {{PointerPhase::down}, {PointerPhase::move, 4, 3}, {PointerPhase::up, 6, 6}},
       {.inner = 1}},
      {"a drag past 10 points takes the touch from the button",
       "inner",
       {{PointerPhase::down},
        {PointerPhase::move, 6},
        {PointerPhase::move, 12},
        {PointerPhase::up, 20}},
       {.dragChanges = 2, .dragEnds = 1}},
      {"letting go outside the button",
       "go",
       {{PointerPhase::down}, {PointerPhase::move, 0, -100}, {PointerPhase::up, 0, -100}},
       {}},
      {"a cancelled touch", "go", {{PointerPhase::down}, {PointerPhase::cancel}}, {}},
      {"moving out and back in",
       "go",
       {{PointerPhase::down}, {PointerPhase::move, 0, -100}, {PointerPhase::up, 2, 0}},
       {.go = 1}},
  };
  for (const auto& touch : cases) {
    SCOPED_TRACE(touch.name);
    Counts counts;
    auto window = host(controls(counts));
    // Measured once, before the touch, so the later steps keep to the same origin whatever the
    // controls do meanwhile.
    const Point start = centre(touch.target);
    milliseconds at{0};
    for (const auto& step : touch.steps) {
      at += milliseconds(10);
      // The window is expected to take each event, also on the disabled button and for a lift
      // outside the target. Being taken does not mean that an action ran; the counts below tell
      // that.
      EXPECT_TRUE(
          sendPointerEvent(*window, pointer(step.phase, offset(start, step.dx, step.dy), at)));
    }
    EXPECT_EQ(counts, touch.expected);
  }
}

TEST_F(EventDispatchTest, AButtonShowsItsPressedStateWhileTheTouchIsInside) {
  int taps = 0;
  // The style writes isPressed into the label's accessibility value, where the inspector can read
  // it. This tests the pressed state without looking at pixels.
  ButtonStyle marked{[](const ButtonStyleConfiguration& configuration) {
    return configuration.label.accessibilityValue(configuration.isPressed ? "pressed" : "up");
  }};
  auto window = host(VStack(
      {Button("Go", [&taps] { ++taps; }).buttonStyle(marked).accessibilityIdentifier("go")}));
  // The inspector is made once, but the element is asked for again after each event, because its
  // value changes with the touch.
  Inspector inspector(hosting_->tree());
  const Point go = centre("go");
  ASSERT_TRUE(sendPointerEvent(*window, pointer(PointerPhase::down, go, milliseconds(0))));
  EXPECT_EQ(inspector.element("go")->value, "pressed");
  // 300 points down is well outside the button. The pressed look goes while the touch itself goes
  // on, so moving back in brings the look back and the lift there counts as one tap.
  sendPointerEvent(*window, pointer(PointerPhase::move, offset(go, 0, 300), milliseconds(10)));
  EXPECT_EQ(inspector.element("go")->value, "up");
  sendPointerEvent(*window, pointer(PointerPhase::move, go, milliseconds(20)));
  EXPECT_EQ(inspector.element("go")->value, "pressed");
  sendPointerEvent(*window, pointer(PointerPhase::up, go, milliseconds(30)));
  EXPECT_EQ(inspector.element("go")->value, "up");
  EXPECT_EQ(taps, 1);
}

struct PanCase {
  const char* name;
  // Ten moves 10 ms apart, each this far to the right.
  double step;
  // How long the finger rests at the end before it lifts.
  milliseconds rest;
  // The expected horizontal velocity in points per second: 5 points each 10 ms make 500.
  double velocity;
  // Under 10 points in all it is a tap, and no pan.
  bool tap;
};

// A pan and a tap recogniser share one view, and each touch must end as one or the other. Ten
// steps of 0.9 make 9 points, under the 10 a pan needs, so the tap fires and the pan reports
// nothing. Ten steps of 5 make 50 and pan.
TEST_F(EventDispatchTest, APanReportsTranslationAndVelocityFromTheEventsTimestamps) {
  const std::vector<PanCase> cases = {
      {"lifted while moving", 5, milliseconds(0), 500, false},
      {"lifted after a rest", 5, milliseconds(200), 0, false},
      {"a move under 10 points", 0.9, milliseconds(0), 0, true},
  };
  for (const auto& pan : cases) {
    SCOPED_TRACE(pan.name);
    auto [window, root] = plainWindow();
    auto area = std::make_shared<View>(Rect{50, 50, 300, 300});
    root->addSubview(area);
    // Keeps the state of each report in order, while translation and velocity below are
    // overwritten and so hold what the last report gave.
    std::vector<GestureRecognizer::State> states;
    Point translation;
    Point velocity;
    int taps = 0;
    area->addGestureRecognizer(
        std::make_shared<PanGestureRecognizer>([&](PanGestureRecognizer& recognizer) {
          states.push_back(recognizer.state());
          translation = recognizer.translation();
          velocity = recognizer.velocity();
        }));
    area->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([&](TapGestureRecognizer&) { ++taps; }));

    ASSERT_TRUE(
        sendPointerEvent(*window, pointer(PointerPhase::down, {100, 100}, milliseconds(0))));
    // Each position is worked out from the start and not added to the one before. With steps of 5
    // the touch is at 105 after 10 ms and at 150 after 100 ms.
    for (int step = 1; step <= 10; ++step)
      sendPointerEvent(*window, pointer(PointerPhase::move, {100.0 + pan.step * step, 100},
                                        milliseconds(10 * step)));
    const Point end{100.0 + pan.step * 10, 100};
    // The lift is at the last move's point, so just its time differs between the first two cases.
    // At 100 ms the finger was still moving and 500 is reported; at 300 ms it has stood still for
    // 200 ms and the velocity is 0.
    sendPointerEvent(*window, pointer(PointerPhase::up, end, milliseconds(100) + pan.rest));
    EXPECT_EQ(taps, pan.tap ? 1 : 0);
    // A tap leaves no states, so the checks below, which read the first and the last one, are
    // skipped for this case.
    if (pan.tap) {
      EXPECT_TRUE(states.empty());
      continue;
    }
    ASSERT_FALSE(states.empty());
    // It begins once the touch passes 10 points (two steps).
    EXPECT_EQ(states.front(), GestureRecognizer::State::began);
    EXPECT_EQ(states.back(), GestureRecognizer::State::ended);
    // Two steps go into beginning and eight moves follow, so the nine changes are one more than
    // the moves that come after the beginning.
    EXPECT_EQ(std::count(states.begin(), states.end(), GestureRecognizer::State::changed), 9);
    // The full 50 points from the down: the distance spent before the pan began is included, not
    // taken off.
    EXPECT_EQ(translation, (Point{50, 0}));
    EXPECT_NEAR(velocity.x, pan.velocity, 1e-6);
    EXPECT_EQ(velocity.y, 0);
  }
}

TEST_F(EventDispatchTest, AHostedDragEndsWithItsVelocity) {
  // Stays empty unless the end handler runs, so a drag that never ended stops at the assertion
  // below instead of comparing a default value.
  std::optional<DragValue> ended;
  // The change handler is left empty; the drag must work with the end handler alone.
  DragGesture drag{10, {}, [&](const DragValue& value) { ended = value; }};
  auto window = host(ui::View(Color::white).simultaneousGesture(drag));
  sendPointerEvent(*window, pointer(PointerPhase::down, {100, 300}, milliseconds(0)));
  // Four moves of 10 points up, 20 ms apart: 40 points in 80 ms, which is -500 points per second,
  // negative because y grows downwards.
  for (int step = 1; step <= 4; ++step)
    sendPointerEvent(
        *window, pointer(PointerPhase::move, {100, 300.0 - 10 * step}, milliseconds(20 * step)));
  sendPointerEvent(*window, pointer(PointerPhase::up, {100, 260}, milliseconds(80)));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->translation, (Size{0, -40}));
  EXPECT_NEAR(ended->velocity.height, -500, 1e-6);
}

// A start point in the hosted tree and what must come of a drag from there: the sheet's pan ended,
// or the button was tapped, or neither when a scroll view keeps the touch.
struct TreeOverPanCase {
  const char* name;
  // Where the drag starts in the hosted tree, and how far it goes down.
  Point from;
  // In points. 60 is enough for a pan to begin; the button's 5 is not, so that touch stays a tap.
  double down;
  bool panned;
  int taps;
};

// A hosted tree inside a view with a pan recogniser (a sheet): a drag on
// what the tree only paints pans; on a control, or in a scroll view that can
// move, it stays the tree's.
TEST_F(EventDispatchTest, APanAboveAHostedTreeTakesTouchesTheTreeWouldNotUse) {
  // The start points follow from the tree's heights, stacked without spacing: the colour fills 0
  // to 50, the button 50 to 100, the long scroll view 100 to 300 and the short one 300 to 400.
  // Changing a height below means moving these points too.
  const std::vector<TreeOverPanCase> cases = {
      {"on a plain colour", {150, 20}, 60, true, 0},
      {"on a button", {150, 80}, 5, false, 1},
      {"in a scroll view that can move", {150, 250}, 60, false, 0},
      {"in a scroll view with nothing to scroll", {150, 360}, 60, true, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    auto [window, root] = plainWindow();
    auto sheet = std::make_shared<View>(Rect{0, 100, 300, 400});
    root->addSubview(sheet);
    int taps = 0;
    std::vector<ui::View> rows;
    // Twenty rows of 30 points make 600 in a scroll view 200 high, so it can move. The second
    // scroll view holds 100 points in 100 and cannot, which is why a drag on it goes to the pan
    // above.
    for (int i = 0; i < 20; ++i)
      rows.push_back(Text("Row").frame(300, 30).background(ui::View(Color::white)));
    auto hosted = std::make_shared<HostingController>(VStack(
        {.spacing = 0}, {ui::View(Color::white).frame(300, 50),
                         Button([&taps] { ++taps; }, Text("Go").frame(300, 50)),
                         ScrollView(VStack({.spacing = 0}, rows)).frame(300, 200),
                         ScrollView(ui::View(Color::white).frame(300, 100)).frame(300, 100)}));
    // The view is added first because pinning needs a superview to pin to. The layout after it
    // gives the tree the sheet's 300 by 400, the size the start points assume.
    sheet->addSubview(hosted->view());
    hosted->view()->pinToSuperviewEdges();
    window->layoutIfNeeded();
    bool panned = false;
    sheet->addGestureRecognizer(
        std::make_shared<PanGestureRecognizer>([&](PanGestureRecognizer& pan) {
          // Or-ed in, so that once the pan has ended a later report in another state cannot clear
          // it.
          panned |= pan.state() == GestureRecognizer::State::ended;
        }));
    // The cases give points in the sheet, whose top lies 100 points down the window.
    const Point start{row.from.x, row.from.y + 100};
    sendPointerEvent(*window, pointer(PointerPhase::down, start, milliseconds(0)));
    // Four equal parts: a 60 point drag goes 15, 30, 45, 60, and so is past 10 points with its
    // first move.
    for (int step = 1; step <= 4; ++step)
      sendPointerEvent(*window, pointer(PointerPhase::move, offset(start, 0, row.down * step / 4),
                                        milliseconds(10 * step)));
    sendPointerEvent(*window,
                     pointer(PointerPhase::up, offset(start, 0, row.down), milliseconds(50)));
    EXPECT_EQ(panned, row.panned);
    EXPECT_EQ(taps, row.taps);
  }
}

// Forty rows of 50 points make 2000 points of content, far more than the scroll distances used
// here. The rows are buttons, so the test also shows that a touch which scrolls does not press the
// row it began on.
TEST_F(EventDispatchTest, ScrollingMovesTheScrollViewUnderThePointer) {
  int taps = 0;
  std::vector<ui::View> rows;
  for (int row = 0; row < 40; ++row)
    rows.push_back(Button([&taps] { ++taps; }, Text("Row").frame(300, 50)));
  auto window = host(ScrollView(VStack({.spacing = 0}, rows)));
  Inspector inspector(hosting_->tree());
  Node& scrollView = *inspector.findFirst("ScrollView");
  const Point middle = scrollView.frame().center();

  EXPECT_TRUE(sendScrollEvent(*window, {middle, 0, 120, milliseconds(0)}));
  // The wheel's positive y moves the content on: from 0 to 120.
  EXPECT_EQ(ScrollViewImpl::offset(scrollView), (Point{0, 120}));
  // At the top already: nothing moves, nothing takes it.
  EXPECT_TRUE(sendScrollEvent(*window, {middle, 0, -500, milliseconds(10)}));
  // Scrolling back by 500 from 120 stops at 0 and is not carried below it. That event was taken
  // because the content did move; the next one, 10 more from 0, moves nothing and is refused,
  // which leaves it free for something else.
  EXPECT_EQ(ScrollViewImpl::offset(scrollView), (Point{0, 0}));
  EXPECT_FALSE(sendScrollEvent(*window, {middle, 0, -10, milliseconds(20)}));

  // A touch that drags the content scrolls it and taps no row.
  sendPointerEvent(*window, pointer(PointerPhase::down, middle, milliseconds(30)));
  // The offset ends at 80, the whole way from the down to the lift. So the lift's own position
  // counts, and the distance needed to tell a drag from a tap is not lost.
  sendPointerEvent(*window, pointer(PointerPhase::move, offset(middle, 0, -30), milliseconds(40)));
  sendPointerEvent(*window, pointer(PointerPhase::up, offset(middle, 0, -80), milliseconds(50)));
  EXPECT_EQ(ScrollViewImpl::offset(scrollView), (Point{0, 80}));
  EXPECT_EQ(taps, 0);
}

// A text field and a button; the field's text is mirrored for the test.
struct HostedForm {
  // Written each time body() runs, so it shows the text as of the tree's last update. The string
  // must outlive the tree.
  std::string* mirror;
  bool fieldDisabled = false;
  ui::View body() const {
    // The text lives in the tree's state, not in this struct: the binding writes what is typed
    // there, and body() reads it back into the mirror.
    auto text = useState(std::string());
    *mirror = text.get();
    return VStack({TextField("Name", text.binding())
                       .frame(300, 40)
                       .disabled(fieldDisabled)
                       .accessibilityIdentifier("name"),
                   Button("Done", [] {}).accessibilityIdentifier("done")});
  }
};

// Follows one field through focus, typing, Return, a second focus and a tap elsewhere. The steps
// build on each other: the text left by one is the start of the next.
TEST_F(EventDispatchTest, ATappedTextFieldTakesTypingAtItsCaret) {
  std::string text;
  auto window = host(HostedForm{&text});
  // Tells whether the window took the event. The text is left out for the kinds that carry none,
  // deleting and committing.
  auto type = [&](TextInputKind kind, std::string typed = {}) {
    return sendTextInputEvent(*window, {kind, std::move(typed)});
  };
  // Nothing was tapped yet, so typing has nowhere to go and the window must refuse it.
  EXPECT_FALSE(hasKeyboardFocus(*window));
  EXPECT_FALSE(type(TextInputKind::insert, "x"));

  const Point field = centre("name");
  tap(*window, field, milliseconds(0));
  ASSERT_TRUE(hasKeyboardFocus(*window));
  EXPECT_TRUE(type(TextInputKind::insert, "Ad"));
  EXPECT_TRUE(type(TextInputKind::insert, "\xC3\xA9"));  // one character, two bytes
  // Deletes the accented letter whole. "Ad" and the letter are four bytes; removing a single byte
  // would leave half a character, and the text after the next insert would not be "Ada".
  EXPECT_TRUE(type(TextInputKind::deleteBackward));
  EXPECT_TRUE(type(TextInputKind::insert, "a"));
  EXPECT_EQ(text, "Ada");
  EXPECT_EQ(Inspector(hosting_->tree()).element("name")->value, "Ada");

  // Return ends editing and keeps the text.
  EXPECT_TRUE(type(TextInputKind::commit));
  EXPECT_FALSE(hasKeyboardFocus(*window));
  EXPECT_FALSE(type(TextInputKind::insert, "x"));
  EXPECT_EQ(text, "Ada");

  // Touching something else ends editing too.
  tap(*window, field, milliseconds(20));
  ASSERT_TRUE(hasKeyboardFocus(*window));
  // Tapped again, the field has its caret after the text, so this takes the last letter and leaves
  // "Ad".
  EXPECT_TRUE(type(TextInputKind::deleteBackward));
  const Point done = centre("done");
  tap(*window, done, milliseconds(40));
  // False even though the tap landed on a button: what is asked here is whether something takes
  // typing.
  EXPECT_FALSE(hasKeyboardFocus(*window));
  EXPECT_EQ(text, "Ad");
}

// The same form with the field disabled. The tap must neither give it the caret nor let later
// typing reach it.
TEST_F(EventDispatchTest, ADisabledTextFieldTakesNoFocus) {
  std::string text;
  auto window = host(HostedForm{&text, true});
  const Point field = centre("name");
  tap(*window, field, milliseconds(0));
  EXPECT_FALSE(hasKeyboardFocus(*window));
  EXPECT_FALSE(sendTextInputEvent(*window, {TextInputKind::insert, "x"}));
  EXPECT_EQ(text, "");
}

struct CoverCase {
  const char* name;
  // Applied to the cover once the views and their recognisers are in place. The plain function
  // pointer is enough because the cases' lambdas capture nothing.
  void (*change)(View& cover);
  bool coverTakes;
};

TEST_F(EventDispatchTest, HiddenInvisibleAndDisabledViewsLetTouchesThrough) {
  // An alpha of 0 lets touches through while 0.05 still stops them, so a view that can be seen,
  // however faintly, keeps its touches.
  const std::vector<CoverCase> cases = {
      {"a visible cover", [](View&) {}, true},
      {"a hidden cover", [](View& cover) { cover.setHidden(true); }, false},
      {"a transparent cover", [](View& cover) { cover.setAlpha(0); }, false},
      {"a faint cover", [](View& cover) { cover.setAlpha(0.05); }, true},
      {"a cover that takes no input", [](View& cover) { cover.setUserInteractionEnabled(false); },
       false},
  };
  for (const auto& cover : cases) {
    SCOPED_TRACE(cover.name);
    auto [window, root] = plainWindow();
    // Both views have the same frame and the cover is added last, so it lies in front. The touch
    // at (100, 100) is inside both, and inside the cover's child as well.
    auto below = std::make_shared<View>(Rect{0, 0, 200, 200});
    auto top = std::make_shared<View>(Rect{0, 0, 200, 200});
    // A child of the cover is skipped with it.
    auto inner = std::make_shared<View>(Rect{50, 50, 100, 100});
    top->addSubview(inner);
    root->addSubview(below);
    root->addSubview(top);
    std::vector<std::string> tapped;
    auto recorder = [&tapped](std::string name) {
      return std::make_shared<TapGestureRecognizer>(
          [&tapped, name](TapGestureRecognizer&) { tapped.push_back(name); });
    };
    below->addGestureRecognizer(recorder("below"));
    inner->addGestureRecognizer(recorder("inner"));
    cover.change(*top);

    // Taken in each case, by the cover's child or by the view below; what differs is who recorded
    // it.
    EXPECT_TRUE(
        sendPointerEvent(*window, pointer(PointerPhase::down, {100, 100}, milliseconds(0))));
    EXPECT_TRUE(sendPointerEvent(*window, pointer(PointerPhase::up, {100, 100}, milliseconds(10))));
    // Compares the whole list, so it also fails when both views get the tap, or when one gets it
    // twice.
    EXPECT_EQ(tapped, std::vector<std::string>{cover.coverTakes ? "inner" : "below"});
  }
}

struct UnderPresentationCase {
  const char* name;
  ModalPresentationStyle style;
  // Whether the host gets a touch beside the cut container. True for the style that leaves the
  // host on show around the presented screen.
  bool hostTakes;
};

// The host's screen fills the window; the presented screen is empty. After
// the window grew, its container is cut back to the window's old size by
// hand: what a full-screen presentation covers stays out of reach even where
// its container does not lie.
TEST_F(EventDispatchTest, WhatAFullScreenPresentationCoversTakesNoInput) {
  // Each case taps the same point twice. With the container over the whole window the host gets
  // nothing in either style. Once the container is cut to 430 by 860, the point at x 800 lies
  // outside it, and then the style decides: over full screen the host takes both events, full
  // screen it takes neither.
  const std::vector<UnderPresentationCase> cases = {
      {"full screen", ModalPresentationStyle::fullScreen, false},
      {"over full screen", ModalPresentationStyle::overFullScreen, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    auto [window, root] = plainWindow();
    window->setFrame({0, 0, 430, 860});
    int hostTaps = 0;
    root->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([&hostTaps](TapGestureRecognizer&) { ++hostTaps; }));
    auto presented = std::make_shared<ViewController>();
    presented->setModalPresentationStyle(row.style);
    window->rootViewController()->present(presented, false);
    // Lets the unanimated presentation finish before the window grows, so the container is there
    // to be laid out and cut back.
    runMainQueueTurn();
    window->setFrame({0, 0, 1200, 900});
    window->layoutIfNeeded();
    // Beside the kit's old frame, where the host's button would lie.
    const Point beside{800, 450};
    EXPECT_EQ(tap(*window, beside, milliseconds(0)), 0);
    EXPECT_EQ(hostTaps, 0);

    presented->presentationController()->containerView()->setFrame({0, 0, 430, 860});
    EXPECT_EQ(tap(*window, beside, milliseconds(20)), row.hostTakes ? 2 : 0);
    EXPECT_EQ(hostTaps, row.hostTakes ? 1 : 0);
  }
}

// Records what reaches it, as a platform view would take it.
class RecordingView final : public View {
 public:
  using View::View;
  // Gets the location in the view's own coordinates and keeps it beside the phase. Returning true
  // takes the event; for a down, that also claims the rest of the touch.
  bool pointerEvent(const PointerEvent& event, Point location) override {
    seen.push_back({event.phase, location});
    return true;
  }
  struct Seen {
    PointerPhase phase;
    Point location;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
};

// The view's origin is (100, 100), so a down at (110, 120) is seen at (10, 20). The move to (300,
// 400) arrives as (200, 300), far outside its 50 by 50 bounds: after the down the touch follows
// the view and is not hit tested anew.
TEST_F(EventDispatchTest, AViewThatTakesADownGetsTheRestOfItsTouch) {
  auto [window, root] = plainWindow();
  auto platformView = std::make_shared<RecordingView>(Rect{100, 100, 50, 50});
  root->addSubview(platformView);
  sendPointerEvent(*window, pointer(PointerPhase::down, {110, 120}, milliseconds(0)));
  sendPointerEvent(*window, pointer(PointerPhase::move, {300, 400}, milliseconds(10)));
  sendPointerEvent(*window, pointer(PointerPhase::up, {300, 400}, milliseconds(20)));
  EXPECT_EQ(platformView->seen, (std::vector<RecordingView::Seen>{{PointerPhase::down, {10, 20}},
                                                                  {PointerPhase::move, {200, 300}},
                                                                  {PointerPhase::up, {200, 300}}}));
  // Outside it, nothing takes the touch.
  EXPECT_FALSE(sendPointerEvent(*window, pointer(PointerPhase::down, {10, 10}, milliseconds(30))));
}

TEST_F(EventDispatchTest, TouchesDuringATransitionAreIgnored) {
  for (const bool push : {false, true}) {
    SCOPED_TRACE(push ? "a push" : "a presentation");
    Counts counts;
    auto first = std::make_shared<HostingController>(controls(counts));
    // Both screens write to the same counts, so a touch that got through to either of them during
    // the transition would show.
    auto second = std::make_shared<HostingController>(controls(counts));
    std::shared_ptr<Window> window;
    if (push) {
      auto navigation = std::make_shared<NavigationController>();
      navigation->setViewControllers({first}, false);
      window = show(navigation);
      window->layoutIfNeeded();
      navigation->pushViewController(second, true);
    } else {
      window = show(first);
      window->layoutIfNeeded();
      second->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
      first->present(second, true);
    }
    // Makes sure that a transition is running. Without this the refusals below could pass for
    // another reason, or the test could lose its point if the change stopped being animated.
    ASSERT_NE(second->transitionCoordinator(), nullptr);
    window->layoutIfNeeded();
    // Aims at the first screen, the one being covered; further down, the second screen is aimed at
    // once it has come to rest.
    hosting_ = first;
    const Point before = centre("go");
    EXPECT_EQ(tap(*window, before, milliseconds(0)), 0);
    EXPECT_FALSE(sendScrollEvent(*window, {before, 0, 10, milliseconds(10)}));
    EXPECT_EQ(counts, Counts{});

    // Takes the animation to its end, then runs the main queue for the work its completion puts
    // there. The assertion after it checks that the transition is really over before touches are
    // expected to work.
    advance(1);
    runMainQueueTurn();
    ASSERT_EQ(second->transitionCoordinator(), nullptr);
    window->layoutIfNeeded();
    hosting_ = second;
    const Point after = centre("go");
    EXPECT_EQ(tap(*window, after, milliseconds(20)), 2);
    // One in total: the tap after the transition worked, and the one ignored during it was not
    // kept and delivered late.
    EXPECT_EQ(counts, Counts{.go = 1});
  }
}

struct PressRunCase {
  const char* name;
  const char* target;
  // Each press's count in its run: 1 begins a click, 2 is a double
  // click's second press.
  std::vector<int> presses;
  ui::testing::Pressed expected;
};

// A press acts only on a screen that saw its double click begin.
TEST_F(EventDispatchTest, APressOfADoubleClickActsOnlyWhereTheClickBegan) {
  // In the last case the first press continues to the next screen. The second has count 2, so its
  // click began on the screen that has gone, and it does nothing. The third has count 1, begins a
  // click of its own and presses what now lies at that point, giving one continue and one allow.
  const std::vector<PressRunCase> cases = {
      {"a double click on a control that stays acts twice", "add", {1, 2}, {.adds = 2}},
      {"a double click on Continue leaves the screen it brings alone",
       "continue",
       {1, 2},
       {.continues = 1}},
      {"and so does a triple click", "continue", {1, 2, 3}, {.continues = 1}},
      {"a click begun on that screen acts on it",
       "continue",
       {1, 2, 1},
       {.continues = 1, .allows = 1}},
  };
  for (const auto& run : cases) {
    SCOPED_TRACE(run.name);
    // Shared with the tree, so the counts stay valid for the test and for the controls, whichever
    // is let go first.
    auto pressed = std::make_shared<ui::testing::Pressed>();
    auto window = host(ui::testing::TwoScreens{pressed});
    // Found once and kept, as the pointer stays still during a double click. The later presses
    // land on whatever the first one brought to this point.
    const Point at = centre(run.target);
    milliseconds time{0};
    for (const int count : run.presses) {
      // The time moves on inside the braces, which are evaluated from left to right: downs at 50
      // and 150 ms, ups at 100 and 200. Just the down carries the count.
      sendPointerEvent(*window, {PointerPhase::down, at, time += milliseconds(50), count});
      sendPointerEvent(*window, {PointerPhase::up, at, time += milliseconds(50)});
      // Lays out the screen that a press may have brought, so that the next press meets its
      // controls in their places.
      window->layoutIfNeeded();
    }
    EXPECT_EQ(*pressed, run.expected);
  }
}

// A click gives the focus to what it clicked before the action runs, on the
// bar as in a tree: an action that moves the focus on itself (a "Next")
// leaves it where it moved it.
TEST_F(EventDispatchTest, AClicksFocusComesBeforeItsAction) {
  // The actions are made before there is a window, so they share this variable, which is filled in
  // once the window shows. It is weak so that an action does not keep the window alive.
  std::weak_ptr<Window> shown;
  const auto onward = [&shown] {
    if (auto window = shown.lock()) moveKeyboardFocus(*window, FocusMove::next);
  };
  auto screen = std::make_shared<HostingController>(
      VStack({Button("Next", onward), Button("After", [] {})}).padding(24));
  auto skip = std::make_shared<BarButtonItem>("Skip", std::nullopt, onward);
  screen->navigationItem().setRightBarButtonItem(skip);
  auto navigation = std::make_shared<NavigationController>();
  navigation->setViewControllers({screen}, false);
  auto window = show(navigation);
  shown = window;
  window->layoutIfNeeded();
  const auto focused = [&] {
    const auto element = keyboardFocusedElement(*window);
    return element ? element->label : "";
  };
  // With the order right, clicking Next focuses Next and its action then moves on to After; were
  // the focus given after the action, it would end on Next. Skip on the bar comes before the
  // content in the focus order, so from there the move leads to Next.
  for (const auto& [clicked, movedOnTo] :
       std::vector<std::pair<std::string, std::string>>{{"Next", "After"}, {"Skip", "Next"}}) {
    SCOPED_TRACE(clicked);
    std::optional<Point> at;
    // The point comes from the window's elements because these hold bar buttons as well as
    // controls in a tree, while centre() finds just the latter.
    for (const auto& element : windowElements(*window)) {
      if (element.label == clicked) at = element.frame.center();
    }
    ASSERT_TRUE(at);
    EXPECT_EQ(tap(*window, *at, milliseconds(0)), 2);
    EXPECT_EQ(focused(), movedOnTo);
  }
}

// What a tap on a pushed screen under its bar (and maybe an alert) did.
struct BarOutcome {
  int exits = 0;
  int contentTaps = 0;
  // Two controllers are on the stack at the start, so a case names the depth just when it expects
  // a pop.
  std::size_t depth = 2;
  // The titles of the alert actions that ran, in order, so a wrong button and a second run both
  // show.
  std::vector<std::string> handled;
  bool operator==(const BarOutcome&) const = default;
};

// What a case's point is worked out from, and where the actions note what they did. The alert
// stays null until the test presents one, so alertButton() may be called after that and not
// before.
struct BarScene {
  std::shared_ptr<Window> window;
  std::shared_ptr<NavigationController> navigation;
  std::shared_ptr<AlertController> alert;
  BarOutcome seen;

  // The centre of the bar's button of that kind, in the window.
  Point barButton(NavigationBarButton::Kind kind) const {
    // Runs the layout afresh from the navigation controller's present state, so the answer depends
    // on when it is asked. Frames come in the navigation view's coordinates and are converted to
    // the window's.
    const auto layout = layoutNavigationBar(*navigation, *Application::shared().textMeasurer());
    EXPECT_TRUE(layout);
    for (const auto& button : layout ? layout->buttons : std::vector<NavigationBarButton>{}) {
      if (button.kind == kind) return navigation->view()->convert(button.frame.center(), nullptr);
    }
    // Reached when no button matches. The failure is recorded and the origin returned, so the test
    // runs on but cannot pass.
    ADD_FAILURE() << "no such bar button";
    return {};
  }
  Point barMiddle() const {
    // The middle of the bar, which in these cases is clear of the back button and the exit item.
    const auto layout = layoutNavigationBar(*navigation, *Application::shared().textMeasurer());
    EXPECT_TRUE(layout);
    return navigation->view()->convert(layout ? layout->bar.center() : Point{}, nullptr);
  }
  Point alertButton(std::string_view title) const {
    const auto layout = layoutAlertPanel(*alert, *Application::shared().textMeasurer());
    EXPECT_TRUE(layout);
    for (const auto& button : layout ? layout->buttons : std::vector<AlertPanelButton>{}) {
      if (button.title.text == title) return alert->view()->convert(button.frame.center(), nullptr);
    }
    ADD_FAILURE() << "no alert button " << title;
    return {};
  }
};

struct BarTapCase {
  std::string name;
  bool withAlert = false;
  bool barHidden = false;
  // A function and not a point, because the place is known just when the scene has been built and
  // laid out.
  std::function<Point(const BarScene&)> where;
  // Where the touch lifts, from where it went down.
  Point slide;
  BarOutcome expected;
};

// GoogleTest finds this by the argument's type and prints the case's name in failures in place of
// the raw bytes of the struct.
void PrintTo(const BarTapCase& row, std::ostream* os) {
  *os << row.name;
}

class BarAndAlertTaps : public EventDispatchTest,
                        public ::testing::WithParamInterface<BarTapCase> {};

// Builds two screens under a bar, changes the scene as the case says, sends one touch and compares
// what ran. The lambdas keep a reference to the scene, which therefore is declared ahead of the
// window's controllers.
TEST_P(BarAndAlertTaps, ReachWhatIsPaintedWhereTheyLand) {
  const auto& param = GetParam();
  BarScene scene;
  auto first = std::make_shared<ViewController>();
  auto second = std::make_shared<ViewController>();
  second->navigationItem().setRightBarButtonItem(
      std::make_shared<BarButtonItem>(std::nullopt, "exit", [&scene] { ++scene.seen.exits; }));
  scene.navigation = std::make_shared<NavigationController>();
  scene.navigation->setViewControllers({first, second}, false);
  scene.window = show(scene.navigation);
  scene.window->layoutIfNeeded();
  // The screen's content lies under the bar too.
  second->view()->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
      [&scene](TapGestureRecognizer&) { ++scene.seen.contentTaps; }));

  // Aimed before the bar or the alert changes, as a finger is.
  Point point = param.withAlert ? Point{} : param.where(scene);
  // The point was taken while the bar still showed, so the touch lands where the exit button was.
  // With the bar gone it must reach the content there.
  if (param.barHidden) scene.navigation->setNavigationBarHidden(true, false);
  if (param.withAlert) {
    scene.alert = std::make_shared<AlertController>("Leave?", "Your progress will be lost.");
    // The handlers copy the pointer and not the text, which is fine because string literals last
    // for the whole run.
    for (const auto* title : {"Cancel", "Leave"}) {
      scene.alert->addAction(std::make_shared<AlertAction>(
          title,
          std::string(title) == "Cancel" ? AlertAction::Style::cancel
                                         : AlertAction::Style::destructive,
          [&scene, title] { scene.seen.handled.emplace_back(title); }));
    }
    // Presented without animation and followed by a queue turn, so that no transition is left to
    // make the window ignore the touch.
    scene.navigation->present(scene.alert, false);
    runMainQueueTurn();
    scene.window->layoutIfNeeded();
    // With an alert the aim comes last, since its panel has no buttons to find until it has been
    // presented and laid out.
    point = param.where(scene);
  }
  scene.window->layoutIfNeeded();

  sendPointerEvent(*scene.window, pointer(PointerPhase::down, point, milliseconds(0)));
  sendPointerEvent(
      *scene.window,
      pointer(PointerPhase::up, offset(point, param.slide.x, param.slide.y), milliseconds(50)));
  // Pops and dismissals run their animations to the end.
  advance(1);
  runMainQueueTurn();
  // Read after the animations, as a pop leaves the stack and an alert's handler may run in their
  // course.
  scene.seen.depth = scene.navigation->viewControllers().size();
  // Compared field by field, so a failure names the part that went wrong; BarOutcome has no
  // printer of its own.
  EXPECT_EQ(scene.seen.exits, param.expected.exits);
  EXPECT_EQ(scene.seen.contentTaps, param.expected.contentTaps);
  EXPECT_EQ(scene.seen.depth, param.expected.depth);
  EXPECT_EQ(scene.seen.handled, param.expected.handled);
}

using BarKind = NavigationBarButton::Kind;

// Each case expects one effect or none. A default outcome means that nothing ran and the stack
// still holds two screens. The slide of (-120, 200) lifts far from the exit button, down in the
// content, and neither of the two may act.
INSTANTIATE_TEST_SUITE_P(
    Taps, BarAndAlertTaps,
    ::testing::Values(BarTapCase{"TheExitItemRunsItsAction",
                                 false,
                                 false,
                                 [](const BarScene& s) { return s.barButton(BarKind::right); },
                                 {},
                                 BarOutcome{.exits = 1, .handled = {}}},
                      BarTapCase{"TheBackButtonPops",
                                 false,
                                 false,
                                 [](const BarScene& s) { return s.barButton(BarKind::back); },
                                 {},
                                 BarOutcome{.depth = 1, .handled = {}}},
                      BarTapCase{"LiftingOutsideTheButtonDoesNothing",
                                 false,
                                 false,
                                 [](const BarScene& s) { return s.barButton(BarKind::right); },
                                 {-120, 200},
                                 BarOutcome{}},
                      BarTapCase{"TheBarBesideItsButtonsLetsTheTapThrough",
                                 false,
                                 false,
                                 [](const BarScene& s) { return s.barMiddle(); },
                                 {},
                                 BarOutcome{.contentTaps = 1, .handled = {}}},
                      BarTapCase{"AHiddenBarLetsTheTapThrough",
                                 false,
                                 true,
                                 [](const BarScene& s) { return s.barButton(BarKind::right); },
                                 {},
                                 BarOutcome{.contentTaps = 1, .handled = {}}},
                      BarTapCase{"TheAlertsCancelButton",
                                 true,
                                 false,
                                 [](const BarScene& s) { return s.alertButton("Cancel"); },
                                 {},
                                 BarOutcome{.handled = {"Cancel"}}},
                      BarTapCase{"TheAlertsOtherButton",
                                 true,
                                 false,
                                 [](const BarScene& s) { return s.alertButton("Leave"); },
                                 {},
                                 BarOutcome{.handled = {"Leave"}}},
                      BarTapCase{"TheDimmingSwallowsATapOnTheBarUnderIt",
                                 true,
                                 false,
                                 [](const BarScene& s) { return s.barButton(BarKind::right); },
                                 {},
                                 BarOutcome{}},
                      BarTapCase{"TheDimmingSwallowsATapOnTheContentUnderIt",
                                 true,
                                 false,
                                 [](const BarScene& s) {
                                   // The middle of the window, 10 points above its lower edge:
                                   // over the second screen's content and away from the alert's
                                   // panel, so the touch meets the dimming alone.
                                   const Rect bounds = s.window->bounds();
                                   return Point{bounds.midX(), bounds.maxY() - 10};
                                 },
                                 {},
                                 BarOutcome{}}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::ui::controllers::testing
