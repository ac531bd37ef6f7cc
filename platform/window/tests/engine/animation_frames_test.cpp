// Which desktop window an animation keeps asking for frames under a virtual
// X server: only the one it is in. An animation that runs for ever in a
// view in no window (a screen kept after it left) or in another window
// lets a window sleep; in the window it keeps it painting, frame after
// frame.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/moving_views.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/text.h"
#include "platform/window/desktop_window.h"
#include "platform/window/internal/window_probe.h"
#include "platform/window/tests/x_window_fixture.h"

namespace platform::window::testing {
namespace {

namespace controllers = ui::controllers;
using controllers::testing::hostedEndlessTurn;
using controllers::testing::slidingView;

struct MovingCase {
  const char* name;
  // Starts something that moves in a view of no window; returns the view.
  std::function<std::shared_ptr<controllers::View>()> start;
};

class AnimationFrames : public XWindowFixture, public ::testing::WithParamInterface<MovingCase> {
 protected:
  void TearDown() override {
    if (other && other->isOpen()) {
      other->close();
      waitFor([&] { return !other->isOpen(); });
    }
    other.reset();
    XWindowFixture::TearDown();
  }

  std::shared_ptr<DesktopWindow> other;
};

TEST_P(AnimationFrames, OnlyTheWindowAnAnimationIsInAsksForFrames) {
  open(std::make_shared<controllers::HostingController>(ui::Text("Nothing moves here")),
       "frames-still");
  auto otherWindow = std::make_shared<controllers::Window>();
  const auto host = std::make_shared<controllers::ViewController>();
  otherWindow->setRootViewController(host);
  other = DesktopWindow::open(otherWindow, {"frames-moving", windowWidth, windowHeight});

  // Frames asked for an animation are counted, not frames painted: the
  // desktop may have a window repaint at any time (a late configure or
  // focus event on a busy machine).
  const auto moving = GetParam().start();
  ASSERT_TRUE(ui::isAnimating());
  // It runs in no window: both windows paint what they show and sleep.
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle() && other->isIdle(); }))
      << "still painting: " << (desktop->isIdle() ? "" : "the still window ")
      << (other->isIdle() ? "" : "the other window");
  EXPECT_EQ(detail::animationFrames(*desktop), 0);
  EXPECT_EQ(detail::animationFrames(*other), 0);

  // In the other window: that one asks for frame after frame, this one
  // for none, and sleeps while the other goes on.
  host->view()->addSubview(moving);
  ASSERT_TRUE(waitFor([&] { return detail::animationFrames(*other) >= 20; }));
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  const int movingFrom = detail::animationFrames(*other);
  ASSERT_TRUE(waitFor([&] { return detail::animationFrames(*other) >= movingFrom + 20; }));
  EXPECT_FALSE(other->isIdle());
  EXPECT_EQ(detail::animationFrames(*desktop), 0);

  // Gone from it: the other window sleeps too.
  moving->removeFromSuperview();
  ASSERT_TRUE(waitFor([&] { return other->isIdle(); }));
  EXPECT_TRUE(ui::isAnimating());
}

INSTANTIATE_TEST_SUITE_P(Animations, AnimationFrames,
                         ::testing::Values(MovingCase{"AHostedTreesEndlessTurn", hostedEndlessTurn},
                                           MovingCase{"AViewsLongSlide", slidingView}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform::window::testing
