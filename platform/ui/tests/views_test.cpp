// Lazy stacks, platform views, images, shapes, groups and the handlers that
// follow values (change, animation, focus).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/image.h"
#include "platform/ui/inspector.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"

namespace platform::ui {
namespace {

using testing::TestTree;

// The row count follows from the fixed-advance measurer: a line at 20 points is 24 high, and 10
// points of padding above and below make 44. Row 19 starts at 836 and row 20 at 880, past the 844
// points shown.
TEST(LazyVStack, MakesOnlyTheRowsNearTheVisibleRegion) {
  int appeared = 0;
  auto rows = [&appeared] {
    return ScrollView(LazyVStack(
        {.spacing = 0}, {ForEach(1000, [&appeared](long index) {
          return Text(std::to_string(index)).padding(10).onAppear([&appeared] { ++appeared; });
        })}));
  };
  TestTree tree(View(rows()).font(Font::system(20)), {390, 844});
  // Rows are 44 high: rows 0 to 19 start within 844 points.
  EXPECT_EQ(appeared, 20);
  EXPECT_EQ(testing::findAll(tree.root(), "Text").size(), 20u);
  Inspector inspector(tree.tree);
  // Jumps 100 rows down in one step. The upper bound of 60 is what proves laziness here: making
  // the rows jumped over as well would take the count past 100.
  inspector.scroll(*inspector.findFirst("ScrollView"), {0, 44 * 100});
  EXPECT_GT(appeared, 20);
  EXPECT_LT(appeared, 60);
  // The rows made stay where the rule puts them.
  auto texts = testing::findAll(tree.root(), "Text");
  EXPECT_EQ(texts[0]->frame().y, 10 - 44 * 100);
}

// Counts calls to the element builder instead of appearances, so building a row merely to measure
// or count it would show up too. Both kinds of element must stay within the same bound.
TEST(LazyVStack, AsksAForEachOnlyForTheRowsItMakes) {
  struct Case {
    std::string name;
    bool groupedElements;  // each element two texts in a group
  };
  for (const auto& c : {Case{"one view an element", false}, Case{"a group an element", true}}) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    // The title stands before the ForEach, so the lazy stack has to place a single view and a long
    // run of elements together. It is also why element 0 is found at texts[1] below.
    View rows = ScrollView(LazyVStack(
        {.spacing = 0},
        {Text("title").padding(10), ForEach(100000, [&asked, grouped = c.groupedElements](long i) {
           ++asked;
           View row = Text(std::to_string(i)).padding(10);
           return grouped ? Group({row, Text("more").padding(10)}) : row;
         })}));
    TestTree tree(View(rows).font(Font::system(20)), {390, 844});
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 60) << "of 100000 elements";
    // A grouped element stands as one row: its texts one under the other.
    auto texts = testing::findAll(tree.root(), "Text");
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(textContent(*texts[1]), "0");
    // With no spacing, the 20 points are the lower padding of one text plus the upper padding of
    // the next. The next text is "1" in the plain case and "more" in the grouped one, so the same
    // distance holds for both.
    EXPECT_EQ(texts[2]->frame().y, texts[1]->frame().maxY() + 20) << c.name;
  }
}

// Records what the layer asks of a platform view.
struct ViewsRecorder {
  std::vector<std::string> calls;
};

// A platform view whose callbacks write to the recorder, so the test can compare their exact
// order. The recorder is held by plain pointer and must outlive the tree.
struct ViewsPlatformText {
  struct PlatformView {
    std::string shown;
  };
  struct Coordinator {
    // Zero unless makeCoordinator set it to 1. The number at the end of each "update" entry
    // therefore shows that the context carries the coordinator made there and not a default one.
    int made = 0;
  };
  std::string text;
  ViewsRecorder* recorder;

  Coordinator makeCoordinator() const {
    recorder->calls.push_back("coordinator");
    return {1};
  }
  std::shared_ptr<PlatformView> makeView(PlatformViewContext<ViewsPlatformText>&) const {
    recorder->calls.push_back("make");
    return std::make_shared<PlatformView>();
  }
  void updateView(PlatformView& view, PlatformViewContext<ViewsPlatformText>& context) const {
    recorder->calls.push_back("update " + text + " " + std::to_string(context.coordinator.made));
    view.shown = text;
  }
  // Takes the full width offered and a height of 30, and gives no size of its own when the width
  // is absent or not positive. It records nothing, so the expected calls don't depend on how often
  // layout asks for a size.
  std::optional<Size> sizeThatFits(ProposedSize proposal, PlatformView&,
                                   PlatformViewContext<ViewsPlatformText>&) const {
    if (!proposal.width || *proposal.width <= 0) return std::nullopt;
    return Size{*proposal.width, 30};
  }
};

// Hands its state out through a pointer on each evaluation, which lets the test change the value
// from outside. The pointer is filled only once the body has run, so the tree must be built before
// it is used.
struct ViewsPlatformHost {
  ViewsRecorder* recorder;
  std::optional<State<std::string>>* text;
  View body() const {
    auto shown = useState(std::string("one"));
    *text = shown;
    return VStack({PlatformViewWrapper(ViewsPlatformText{shown.get(), recorder})});
  }
};

TEST(PlatformView, IsMadeOnceAndUpdatedAfterMakingAndOnEveryChange) {
  ViewsRecorder recorder;
  std::optional<State<std::string>> text;
  TestTree tree(ViewsPlatformHost{&recorder, &text}, {200, 100});
  text->set("two");
  // The new text reaches the platform view during this update, which evaluates the host again. The
  // call list then shows one further "update" and no second "coordinator" or "make".
  tree.tree->update();
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"coordinator", "make", "update one 1", "update two 1"}));
  Node* node = testing::findFirst(tree.root(), "PlatformView");
  // The view is 30 high and the stack is centred in 100 points, which leaves (100 - 30) / 2 = 35
  // above it.
  EXPECT_EQ(node->frame(), (Rect{0, 35, 200, 30}));
  EXPECT_EQ(PlatformViewImpl<ViewsPlatformText>::platformView(*node)->shown, "two");
}

TEST(Image, KeepsItsSizeUnlessResizableAndFitsItsAspect) {
  ui::testing::TemporaryFolder folder;
  Painter painter(40, 20, 1);
  painter.fill(Path::rect({0, 0, 40, 20}), Color{0, 0, 0, 1});
  painter.writePNG(folder.path() / "bar.png");
  // Read at scale 2, the 40 x 20 pixels make an image of 20 x 10 points, the size expected of the
  // copy that isn't resizable.
  const Image bar = Image::bitmap(*Bitmap::readPNG(folder.path() / "bar.png"), 2);
  {
    TestTree tree(VStack({bar, View(bar.resizable()).aspectRatio(std::nullopt, ContentMode::fit)}),
                  {100, 100});
    auto images = testing::findAll(tree.root(), "Image");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->frame().size(), (Size{20, 10}));
    // Offered the rest of the height (100 - 10 - 8), fitted at 2:1 within 100 wide.
    EXPECT_EQ(images[1]->frame().size(), (Size{100, 50}));
  }
  {
    // A symbol takes the size of the font; a missing resource takes none.
    TestTree tree(
        HStack({Image::system("checkmark").renderingMode(TemplateRenderingMode::template_),
                Image::named("no-such-image")})
            .font(Font::system(24)),
        {100, 100});
    auto images = testing::findAll(tree.root(), "Image");
    EXPECT_EQ(images[0]->frame().size(), (Size{24, 24}));
    EXPECT_EQ(images[1]->frame().size(), (Size{0, 0}));
  }
  // Images compare by value: two made separately from one name are equal, and a different
  // rendering mode alone makes them differ.
  EXPECT_EQ(Image::named("a"), Image::named("a"));
  EXPECT_FALSE(Image::named("a") ==
               Image::named("a").renderingMode(TemplateRenderingMode::template_));
}

// Shapes are checked through the paths they produce, without painting. The trim's end of 2 lies
// past the end of the outline and must be held to 1.
TEST(Shapes, CustomPathsStrokeBordersAndTrims) {
  Shape triangle("Triangle", [](const Rect& rect) {
    Path path;
    path.move({rect.midX(), rect.y});
    path.addLine({rect.maxX(), rect.maxY()});
    path.addLine({rect.x, rect.maxY()});
    path.closeSubpath();
    return path;
  });
  TestTree tree(HStack({.spacing = 0}, {triangle.trim(0.25, 2).fill(Color::black).frame(20, 20),
                                        Circle().strokeBorder(Color::black, 4).frame(20, 20)}),
                {40, 20});
  const auto& drawn =
      dynamic_cast<const ShapeViewImpl&>(testing::findFirst(tree.root(), "Triangle")->impl());
  EXPECT_EQ(drawn.shape().trimmed(), (Trim{0.25, 1}));
  // The four elements are the move, the two lines and the close, so the custom closure's outline
  // arrives whole.
  EXPECT_EQ(drawn.path({0, 0, 20, 20}).elements().size(), 4u);
  Node* circle = testing::findFirst(tree.root(), "Circle");
  const auto& border = dynamic_cast<const ShapeViewImpl&>(circle->impl());
  // The circle's frame starts at x = 20, after the triangle. A border 4 wide is stroked along a
  // path 2 points inside the frame, giving 22, 2 and a side of 20 - 4 = 16, so the stroke's outer
  // edge just meets the frame.
  EXPECT_EQ(border.path(circle->frame()), Path::circle({22, 2, 16, 16}));
}

// Each step of 34 is a 24-point line plus the stack's spacing of 10. The empty view between "b"
// and "c" must take no place, or a second spacing would make that step 44.
TEST(Group, ItsChildrenJoinTheStackAroundIt) {
  TestTree tree(VStack({.spacing = 10}, {Text("a"), Group({Text("b"), EmptyView(), Text("c")})})
                    .font(Font::system(20)),
                {100, 100});
  auto texts = testing::findAll(tree.root(), "Text");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1]->frame().y - texts[0]->frame().y, 34);
  EXPECT_EQ(texts[2]->frame().y - texts[1]->frame().y, 34);
}

struct ViewsWatcher {
  std::optional<State<int>>* value;
  std::vector<std::string>* log;
  View body() const {
    auto current = useState(0);
    *value = current;
    // Copied to a local so that the handler captures the log pointer itself and not this view
    // through its this pointer.
    auto* out = log;
    return Text(std::to_string(current.get()))
        .onChange<int>(current.get(),
                       [out](const int& old, const int& now) {
                         out->push_back(std::to_string(old) + "->" + std::to_string(now));
                       })
        .animation(Animation::linear(2), current.get());
  }
};

// Each set is followed by its own update, so the handler sees two separate changes. The first
// evaluation has no earlier value to compare with, so it must neither log nor animate.
TEST(ValueHandlers, ChangeAndAnimationFollowTheValueBetweenEvaluations) {
  std::optional<State<int>> value;
  std::vector<std::string> log;
  TestTree tree(ViewsWatcher{&value, &log});
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(tree.tree->activeAnimations().empty());
  value->set(1);
  tree.tree->update();
  value->set(3);
  tree.tree->update();
  EXPECT_EQ(log, (std::vector<std::string>{"0->1", "1->3"}));
  auto active = tree.tree->activeAnimations();
  // The virtual clock hasn't moved between the two changes, so the first animation is still
  // running when the second starts. Advancing by their full two seconds ends both.
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0].animation.curve, Animation::Curve::linear);
  tree.advance(std::chrono::seconds(2));
  EXPECT_TRUE(tree.tree->activeAnimations().empty());
}

enum class ViewsField { name, email };

// Both texts are bound to one state, each under its own value, and an empty optional means that
// neither has the focus.
struct ViewsFocusForm {
  std::optional<State<std::optional<ViewsField>>>* focus;
  View body() const {
    auto field = useFocusState<std::optional<ViewsField>>();
    *focus = field;
    return VStack({Text("name").accessibilityFocused(field.binding(), ViewsField::name),
                   Text("email").accessibilityFocused(field.binding(), ViewsField::email)});
  }
};

// Goes from state to tree first, then from tree to state: focusing the first text writes its
// value, and clearing the focus writes the empty optional.
TEST(ValueHandlers, FocusBoundToAnOptionalEnumerationMovesBothWays) {
  std::optional<State<std::optional<ViewsField>>> focus;
  TestTree tree(ViewsFocusForm{&focus});
  Inspector inspector(tree.tree);
  focus->set(ViewsField::email);
  tree.tree->update();
  ASSERT_NE(tree.tree->accessibilityFocus(), nullptr);
  EXPECT_EQ(
      textContent(*testing::findFirst(const_cast<Node&>(*tree.tree->accessibilityFocus()), "Text")),
      "email");
  inspector.focus(testing::findAll(tree.root(), "Text")[0]);
  EXPECT_EQ(focus->get(), ViewsField::name);
  inspector.focus(nullptr);
  EXPECT_EQ(focus->get(), std::nullopt);
}

}  // namespace
}  // namespace platform::ui
