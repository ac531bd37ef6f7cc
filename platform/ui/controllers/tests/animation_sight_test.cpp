// An animation asks its window for frames only while a person can see it: a
// spinner that is hidden, under a full-screen presentation or under an
// opaque screen at rest asks for none; one that shows through, beside or
// over what lies on it still does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/tests/moving_views.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/shape.h"

namespace platform::ui::controllers::testing {
namespace {

// Alpha 1 is what makes a view of this colour count as a cover. UnderATranslucentView uses the
// same red, green and blue at alpha 0.5 and expects the opposite answer, so opacity alone decides
// between them.
const UIColor kOpaque(0.2, 0.4, 0.6, 1);

std::shared_ptr<View> coloured(Rect frame, UIColor colour = kOpaque) {
  auto view = std::make_shared<View>(frame);
  view->setBackgroundColor(colour);
  return view;
}

// A screen of a hosted tree as a child of the root, over its whole view.
void addHostedScreen(ViewController& root, ui::View content) {
  // The order is that of a container taking a child: addChild first, then the view goes in, then
  // didMove. The frame is read once from the root's bounds, so call this after the window's first
  // layout, as the test does.
  auto screen = std::make_shared<HostingController>(std::move(content));
  root.addChild(screen);
  screen->view()->setFrame(root.view()->bounds());
  root.view()->addSubview(screen->view());
  screen->didMove(root.shared_from_this());
}

// One way to treat the spinner and the answer expected afterwards. The name becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct SightRow {
  const char* name;
  // Done to the root's view, which holds the turning view at its top left.
  std::function<void(ViewController& root, View& turning)> change;
  // Expected both of the window as a whole and of the spinner's own showingWindow.
  bool asksForFrames;
};

// WithParamInterface rather than TestWithParam, because ControllerTest already derives from Test
// and a second Test base would make the fixture ambiguous.
class AnimationSight : public ControllerTest, public ::testing::WithParamInterface<SightRow> {};

TEST_P(AnimationSight, AnAnimationAsksForFramesOnlyWhereItCanBeSeen) {
  const auto root = std::make_shared<ViewController>();
  const auto window = show(root);
  const auto turning = hostedEndlessTurn();
  root->view()->addSubview(turning);
  window->layoutIfNeeded();
  // The spinner must ask for frames before the change. Otherwise the rows that expect false would
  // pass even if it had never started.
  ASSERT_TRUE(isAnimating(window.get()));

  // The change is made to a window already laid out; the layout after it places whatever the
  // change added before the window is asked again.
  GetParam().change(*root, *turning);
  window->layoutIfNeeded();
  EXPECT_EQ(isAnimating(window.get()), GetParam().asksForFrames);
  // The spinner itself, not only the window: what moves over it (a cover
  // sliding off) asks for frames of its own.
  EXPECT_EQ(turning->showingWindow(turning->bounds()) != nullptr, GetParam().asksForFrames);
  // It runs on all the same: what uncovers it shows it moving at once.
  EXPECT_TRUE(isAnimating());
}

// Large enough to lie over the whole spinner from the top left corner. The smaller rectangles in
// the rows depend on where the spinner lies: 150 points square still covers it, while 30 points
// square or a cover starting at x 50 leaves some of it in sight.
const Rect kWhole{0, 0, 2000, 2000};

// The rows that expect false come first, then those that expect true. Several are pairs that
// differ in one property, such as a white or a clear hosted background, so a new row is best put
// beside its opposite.
INSTANTIATE_TEST_SUITE_P(
    Covers, AnimationSight,
    ::testing::Values(
        SightRow{"Hidden", [](ViewController&, View& turning) { turning.setHidden(true); }, false},
        SightRow{"InAHiddenView", [](ViewController& root, View&) { root.view()->setHidden(true); },
                 false},
        SightRow{"InATransparentView",
                 [](ViewController& root, View&) { root.view()->setAlpha(0); }, false},
        SightRow{"UnderAnOpaqueView",
                 [](ViewController& root, View&) { root.view()->addSubview(coloured(kWhole)); },
                 false},
        SightRow{"UnderAnOpaqueViewInAViewOnTop",
                 [](ViewController& root, View&) {
                   // The holder has no background and covers nothing itself. The opaque view is
                   // one level down, so the answer must come from looking inside the views on top,
                   // not just at them.
                   auto holder = std::make_shared<View>(kWhole);
                   holder->addSubview(coloured({0, 0, 150, 150}));
                   root.view()->addSubview(holder);
                 },
                 false},
        SightRow{"UnderAHostedScreensBackground",
                 [](ViewController& root, View&) { addHostedScreen(root, ui::View(Color::white)); },
                 false},
        SightRow{"UnderAFullScreenPresentation",
                 [](ViewController& root, View&) {
                   auto presented = std::make_shared<ViewController>();
                   presented->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
                   root.present(presented, false);
                   // Ends the transition so that the presentation is at rest when the window is
                   // asked; one still moving would leave the spinner in sight.
                   presented->finishTransition();
                 },
                 false},
        // What covers only part of it, lets it through or may move off it.
        SightRow{"BesideAnOpaqueView",
                 [](ViewController& root, View&) {
                   // Leaves the strip from x 0 to 50 free, and part of the spinner lies in it. A
                   // cover that overlaps without hiding everything must not stop the frames.
                   root.view()->addSubview(coloured({50, 0, 2000, 2000}));
                 },
                 true},
        SightRow{
            "OverAnOpaqueView",
            [](ViewController& root, View&) { root.view()->insertSubview(coloured(kWhole), 0); },
            true},
        SightRow{"UnderATranslucentView",
                 [](ViewController& root, View&) {
                   // The frame is the one that hides the spinner in UnderAnOpaqueView; half the
                   // colour's alpha is enough to let it through.
                   root.view()->addSubview(coloured(kWhole, UIColor(0.2, 0.4, 0.6, 0.5)));
                 },
                 true},
        SightRow{"UnderAFadingView",
                 [](ViewController& root, View&) {
                   auto cover = coloured(kWhole);
                   // The colour is opaque here, but the view's own alpha lets a hundredth of what
                   // lies below through. Both alphas have to be full for a view to cover.
                   cover->setAlpha(0.99);
                   root.view()->addSubview(cover);
                 },
                 true},
        SightRow{"UnderAnOpaqueViewThatSlidesOff",
                 [](ViewController& root, View&) {
                   auto cover = coloured(kWhole);
                   root.view()->addSubview(cover);
                   // The clock is not advanced afterwards, so the check falls at the very start of
                   // the slide, while the cover is still drawn over the spinner. An opaque view on
                   // the move does not count as a cover, since the spinner may come into sight at
                   // the next frame.
                   animate({.duration = 1}, [&] { cover->setFrame({2000, 0, 2000, 2000}); });
                 },
                 true},
        SightRow{"UnderAnOpaqueViewThatClipsToASmallerBounds",
                 [](ViewController& root, View&) {
                   // The view inside is 2000 points wide, but the clip leaves 30 by 30 of it.
                   // Judging by the inner frame without the clip would wrongly stop the spinner.
                   auto clip = std::make_shared<View>(Rect{0, 0, 30, 30});
                   clip->setClipsToBounds(true);
                   clip->addSubview(coloured(kWhole));
                   root.view()->addSubview(clip);
                 },
                 true},
        SightRow{"UnderAHostedScreenWithAClearBackground",
                 [](ViewController& root, View&) { addHostedScreen(root, ui::View(Color::clear)); },
                 true},
        SightRow{"UnderAHostedBackgroundCutRound",
                 [](ViewController& root, View&) {
                   // A circle leaves the corners of the screen open, and the spinner sits in the
                   // top left one. The same white background without the clip hides it.
                   addHostedScreen(root, ui::View(Color::white).clipShape(Circle()));
                 },
                 true},
        SightRow{"UnderAPageSheet",
                 [](ViewController& root, View&) {
                   // The same steps as for the full-screen row with another style, and the answer
                   // is the opposite: a sheet leaves the presenter's view in sight.
                   auto presented = std::make_shared<ViewController>();
                   presented->setModalPresentationStyle(ModalPresentationStyle::pageSheet);
                   root.present(presented, false);
                   presented->finishTransition();
                 },
                 true}),
    [](const auto& info) { return info.param.name; });

class AnimationUncovered : public ControllerTest {};

// Covers and uncovers one spinner several times in a row, since the request for frames has to come
// back as well as stop.
TEST_F(AnimationUncovered, WhatUncoversItGivesItFramesAgain) {
  const auto root = std::make_shared<ViewController>();
  const auto window = show(root);
  const auto turning = hostedEndlessTurn();
  root->view()->addSubview(turning);
  const auto cover = coloured(kWhole);
  root->view()->addSubview(cover);
  window->layoutIfNeeded();
  ASSERT_FALSE(isAnimating(window.get()));
  // No layout is asked for between a change and its check here: hiding, showing or removing the
  // cover must alter the answer at once.
  cover->setHidden(true);
  EXPECT_TRUE(isAnimating(window.get()));
  cover->setHidden(false);
  ASSERT_FALSE(isAnimating(window.get()));
  cover->removeFromSuperview();
  EXPECT_TRUE(isAnimating(window.get()));

  auto presented = std::make_shared<ViewController>();
  presented->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  root->present(presented, true);
  // Seen while the presentation slides over it.
  EXPECT_TRUE(isAnimating(window.get()));
  EXPECT_NE(turning->showingWindow(turning->bounds()), nullptr);
  // One second takes the virtual clock past the end of the slide. From then on the presentation is
  // at rest and covers the spinner.
  advance(1);
  ASSERT_FALSE(isAnimating(window.get()));
  root->dismiss(true);
  // Frames are wanted as soon as the dismissal starts, before any time has passed, because the
  // view sliding away uncovers the spinner.
  EXPECT_TRUE(isAnimating(window.get()));
  advance(1);
  EXPECT_TRUE(isAnimating(window.get()));
}

}  // namespace
}  // namespace platform::ui::controllers::testing
