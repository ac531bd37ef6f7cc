// The application model: scenes, the main screen, the platform version and
// the clock controllers use.

#include <gtest/gtest.h>

#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/tests/controller_test_support.h"

namespace platform::ui::controllers::testing {
namespace {

using ApplicationModel = ControllerTest;

TEST_F(ApplicationModel, ScenesAreListedInTheOrderTheyConnectedOnceEach) {
  auto& application = Application::shared();
  auto plain = std::make_shared<Scene>();
  auto windowed = std::make_shared<WindowScene>();
  application.connect(plain);
  application.connect(windowed);
  // Connecting a scene a second time neither lists it again nor moves it behind the windowed one.
  application.connect(plain);
  ASSERT_EQ(application.connectedScenes().size(), 2u);
  EXPECT_EQ(application.connectedScenes()[0], plain);
  EXPECT_EQ(std::dynamic_pointer_cast<WindowScene>(application.connectedScenes()[1]), windowed);

  // Being connected does not activate a scene; its state changes when it is set.
  EXPECT_EQ(windowed->activationState(), SceneActivationState::unattached);
  windowed->setActivationState(SceneActivationState::foregroundActive);
  windowed->setInterfaceOrientation(InterfaceOrientation::landscapeLeft);
  EXPECT_EQ(windowed->interfaceOrientation(), InterfaceOrientation::landscapeLeft);
  EXPECT_EQ(windowed->screen(), Screen::main());

  // The application is shared by the whole process, so a scene left connected would show up in
  // later tests.
  application.disconnect(plain);
  application.disconnect(windowed);
  EXPECT_TRUE(application.connectedScenes().empty());
}

TEST_F(ApplicationModel, AtMostOneWindowIsKey) {
  auto& application = Application::shared();
  auto first = std::make_shared<Window>();
  auto second = std::make_shared<Window>();
  // Holds only if earlier tests took their windows away, as this one does at its end.
  EXPECT_EQ(application.keyWindow(), nullptr);

  first->makeKeyAndVisible();
  second->makeKeyAndVisible();
  first->makeKeyAndVisible();
  // The first window was made key twice but is listed once, and the order is that of first
  // showing, not of who was key last.
  ASSERT_EQ(application.windows(), (std::vector<std::shared_ptr<Window>>{first, second}));
  EXPECT_TRUE(first->isKeyWindow());
  EXPECT_FALSE(second->isKeyWindow());
  EXPECT_EQ(application.keyWindow(), first);

  second->makeKey();
  EXPECT_FALSE(first->isKeyWindow());
  EXPECT_EQ(application.keyWindow(), second);
  // The focus went elsewhere: no window of the application is key.
  second->resignKey();
  EXPECT_EQ(application.keyWindow(), nullptr);

  first->makeKey();
  // Removing the key window leaves none key: the second window is still listed but is not promoted
  // in its place.
  application.removeWindow(first);
  EXPECT_FALSE(first->isKeyWindow());
  EXPECT_EQ(application.keyWindow(), nullptr);
  application.removeWindow(second);
  EXPECT_TRUE(application.windows().empty());
}

TEST_F(ApplicationModel, TheMainScreensStyleIsTheCurrentStyle) {
  ScopedUserInterfaceStyle dark(UserInterfaceStyle::dark);
  EXPECT_EQ(Application::shared().mainScreen()->userInterfaceStyle(), UserInterfaceStyle::dark);
  // The dark scope is still alive here, so the inner one wins. The screen gives the style in force
  // when asked, not one it kept.
  ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  EXPECT_EQ(Application::shared().mainScreen()->userInterfaceStyle(), UserInterfaceStyle::light);
}

TEST_F(ApplicationModel, ThePlatformVersionAndTheClockAreSettable) {
  auto& application = Application::shared();
  EXPECT_EQ(application.platformVersion(), 18);
  application.setPlatformVersion(17);
  EXPECT_EQ(application.platformVersion(), 17);
  // Put back by hand, as the fixture's TearDown restores the clock and the text measurer but not
  // the version.
  application.setPlatformVersion(18);

  EXPECT_EQ(application.clock(), clock_);
  // None puts the main loop's clock back.
  auto previous = application.setClock(nullptr);
  // setClock hands back the clock it replaces; the fixture relies on this to restore the earlier
  // one.
  EXPECT_EQ(previous, clock_);
  EXPECT_EQ(application.clock(), mainLoopClock());
  application.setClock(clock_);
}

}  // namespace
}  // namespace platform::ui::controllers::testing
