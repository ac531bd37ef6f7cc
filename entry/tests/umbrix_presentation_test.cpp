// What start does to the controllers: the theme's mode, the presentation
// style and the animation flag reach the root screen before it is
// presented. Transitions run on a virtual clock; a run that reaches the face
// module waits there until the test ends.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <type_traits>

#include "Core/foundation/kit_identity.h"
#include "entry/tests/umbrix_test_support.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/transition_coordinator.h"
#include "platform/ui/environment_keys.h"
#include "tests/support/row_name.h"

namespace umbrix::presentation_test {
namespace {

using platform::UserInterfaceStyle;
using platform::ui::ColorScheme;
using platform::ui::ColorSchemeKey;
using platform::ui::controllers::testing::ControllerTest;
using testing::EntryRig;
using testing::ModalPresentationStyle;
using testing::ViewController;

static_assert(!std::is_default_constructible_v<Umbrix>,
              "an entry object without parameters and callbacks cannot be made");
// Both pointers are to const, so the run cannot change what the host passed through them. The
// signature lets a null through for either one; the tests further down pin what start does then.
static_assert(std::is_constructible_v<Umbrix, std::shared_ptr<const portica::SdkParameters>,
                                      std::shared_ptr<const portica::Callbacks>>);

// The rig is a member here, so it is built after the ControllerTest base and destroyed before it;
// a run still waiting at its step goes while the base is intact.
class EntryPresentation : public ControllerTest {
 protected:
  // Lets the transitions under way end.
  void settle() {
    // Two virtual seconds in four steps, not one jump: a main queue turn may run a callback that
    // starts a dismissal, and that dismissal needs the clock to move again in a later pass before
    // it ends.
    for (int turn = 0; turn < 4; ++turn) {
      advance(0.5);
      runMainQueueTurn();
    }
  }

  EntryRig rig;
};

// An empty mode gives a theme that is present but silent about the mode. That is a different input
// from a StyleRow whose theme is nullopt, and the table covers both.
portica::Theme themeWith(std::optional<portica::ThemeMode> mode) {
  portica::Theme theme;
  theme.mode = mode;
  return theme;
}

struct StyleRow {
  std::string name;
  std::optional<portica::Theme> theme;
  UserInterfaceStyle desktop;
  // The presenting application's own override, if any.
  UserInterfaceStyle presenterOverride;
  // Unspecified here means the root screen must carry no override of its own, so that its style
  // comes from the presenter and, failing that, from the desktop.
  UserInterfaceStyle expectedOverride;
  // The style after that lookup, so each row names light or dark here, never unspecified.
  UserInterfaceStyle expectedStyle;
};

class EntryStyle : public EntryPresentation, public ::testing::WithParamInterface<StyleRow> {};

TEST_P(EntryStyle, TheThemesModeIsTheRootScreensStyleAndWithoutOneItFollowsTheApplication) {
  const auto& row = GetParam();
  // The desktop's style and the presenter's override both have to be in place before start, since
  // the root screen is examined straight after it, with no queue turn in between.
  platform::ScopedUserInterfaceStyle desktop(row.desktop);
  rig.presenter->setOverrideUserInterfaceStyle(row.presenterOverride);

  rig.entry(rig.classicRun(row.theme))
      ->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);

  const auto root = rig.presentedRoot();
  ASSERT_NE(root, nullptr);
  // Override and resolved style are checked apart because either can be right alone. Under a dark
  // application without a theme, a root that copied dark into its override would pass the style
  // check but fail this one.
  EXPECT_EQ(root->overrideUserInterfaceStyle(), row.expectedOverride);
  EXPECT_EQ(root->traitCollection().userInterfaceStyle, row.expectedStyle);
  // What the loading screen draws with from its first evaluation on.
  const auto scheme =
      root->loadingScreen()->tree()->environment().get<ColorSchemeKey>() == ColorScheme::dark
          ? UserInterfaceStyle::dark
          : UserInterfaceStyle::light;
  // The traits belong to the controller and the colour scheme to the loading screen's view tree,
  // so this catches a mode that reached the first but not the second.
  EXPECT_EQ(scheme, row.expectedStyle);
}

// The rows set the sources against each other. With a light desktop and a dark presenter, no theme
// yields dark, so the presenter wins over the desktop; with both of them dark, a light theme
// yields light, so the theme wins over both.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryStyle,
    ::testing::Values(StyleRow{"NoThemeFollowsADarkApplication", std::nullopt,
                               UserInterfaceStyle::light, UserInterfaceStyle::dark,
                               UserInterfaceStyle::unspecified, UserInterfaceStyle::dark},
                      StyleRow{"ThemeWithoutModeFollowsADarkApplication", themeWith(std::nullopt),
                               UserInterfaceStyle::light, UserInterfaceStyle::dark,
                               UserInterfaceStyle::unspecified, UserInterfaceStyle::dark},
                      StyleRow{"ThemeWithoutModeFollowsALightDesktop", themeWith(std::nullopt),
                               UserInterfaceStyle::light, UserInterfaceStyle::unspecified,
                               UserInterfaceStyle::unspecified, UserInterfaceStyle::light},
                      StyleRow{"DarkOnALightDesktop", themeWith(portica::ThemeMode::dark),
                               UserInterfaceStyle::light, UserInterfaceStyle::unspecified,
                               UserInterfaceStyle::dark, UserInterfaceStyle::dark},
                      StyleRow{"LightInADarkApplication", themeWith(portica::ThemeMode::light),
                               UserInterfaceStyle::dark, UserInterfaceStyle::dark,
                               UserInterfaceStyle::light, UserInterfaceStyle::light}),
    kit::testing::RowName());

struct PresentationRow {
  std::string name;
  ModalPresentationStyle style;
  // Whether the presenter's screen goes away under the root screen.
  bool presenterDisappears;
};

class EntryPresentationStyle : public EntryPresentation,
                               public ::testing::WithParamInterface<PresentationRow> {};

TEST_P(EntryPresentationStyle, IsTheRootScreensBeforeItIsPresented) {
  const auto& row = GetParam();
  // Animated on purpose: the clock has not moved when start returns, so the checks below see the
  // presentation halfway.
  rig.entry(rig.classicRun())->start(*rig.presenter, row.style, true);

  // The presentation has only begun: its style was taken as it began.
  const auto root = rig.presentedRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->isBeingPresented());
  EXPECT_EQ(root->modalPresentationStyle(), row.style);
  // The presentation controller holds the style the transition really uses. Were the style set on
  // the root only after presenting, the property above could match while this one did not.
  EXPECT_EQ(root->presentationController()->presentationStyle(), row.style);
  // A full screen root covers the presenter, which is disappearing now and has disappeared after
  // settle. A page sheet leaves it appeared at both points.
  EXPECT_EQ(rig.presenter->appearance(), row.presenterDisappears
                                             ? ViewController::Appearance::disappearing
                                             : ViewController::Appearance::appeared);
  settle();
  EXPECT_EQ(rig.presenter->appearance(), row.presenterDisappears
                                             ? ViewController::Appearance::disappeared
                                             : ViewController::Appearance::appeared);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntryPresentationStyle,
    ::testing::Values(PresentationRow{"FullScreen", ModalPresentationStyle::fullScreen, true},
                      PresentationRow{"PageSheet", ModalPresentationStyle::pageSheet, false}),
    kit::testing::RowName());

// Also the row type of the invalid token suite below, so a field added here reaches both tables.
struct AnimationRow {
  std::string name;
  bool animated;
};

class EntryAnimation : public EntryPresentation,
                       public ::testing::WithParamInterface<AnimationRow> {};

TEST_P(EntryAnimation, TheFlagDecidesWhetherTheRootScreenSlidesIn) {
  const auto& row = GetParam();
  rig.entry(rig.classicRun())
      ->start(*rig.presenter, ModalPresentationStyle::fullScreen, row.animated);

  const auto root = rig.presentedRoot();
  ASSERT_NE(root, nullptr);
  // Without animation the presentation is already over when start returns, so this state equals
  // the flag in both rows.
  EXPECT_EQ(root->isBeingPresented(), row.animated);
  if (row.animated) {
    ASSERT_NE(root->transitionCoordinator(), nullptr);
    EXPECT_TRUE(root->transitionCoordinator()->isAnimated());
  }
  settle();
  EXPECT_FALSE(root->isBeingPresented());
  EXPECT_EQ(root->appearance(), ViewController::Appearance::appeared);
  EXPECT_EQ(root->view()->frame().y, 0) << "in place once presented";
  // The slide has ended but the run has not: no callback may come from the presentation alone.
  EXPECT_TRUE(rig.outcomes().empty()) << "the run waits at its first step";
}

INSTANTIATE_TEST_SUITE_P(Table, EntryAnimation,
                         ::testing::Values(AnimationRow{"Animated", true},
                                           AnimationRow{"WithoutAnimation", false}),
                         kit::testing::RowName());

class EntryInvalidToken : public EntryPresentation,
                          public ::testing::WithParamInterface<AnimationRow> {};

TEST_P(EntryInvalidToken, StillPresentsAndReturnsThenTheErrorArrivesAndTheScreenGoes) {
  const auto& row = GetParam();
  const auto kit = rig.entry(
      std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{}));
  kit->start(*rig.presenter, ModalPresentationStyle::fullScreen, row.animated);

  // Checked before any queue turn: the screen is up as soon as start returns, even though the
  // token is already bad.
  EXPECT_NE(rig.presentedRoot(), nullptr);
  EXPECT_TRUE(rig.outcomes().empty()) << "not before start has returned";
  // The error was queued before the presentation began; the main loop comes
  // to it, and to the dismissal, long before a slide in has ended.
  runMainQueueTurn();
  // One turn without advancing the clock is enough, so in the animated row the error does not wait
  // for the slide in.
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>{"error invalidToken"});
  settle();
  EXPECT_EQ(rig.presenter->presentedViewController(), nullptr);
  // Outcomes accumulate, so the same single entry after settling shows that the dismissal added no
  // second callback.
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>{"error invalidToken"});
}

INSTANTIATE_TEST_SUITE_P(Table, EntryInvalidToken,
                         ::testing::Values(AnimationRow{"Animated", true},
                                           AnimationRow{"WithoutAnimation", false}),
                         kit::testing::RowName());

// What a host can pass as null ends the run through onError; nothing
// dereferences it.
TEST_F(EntryPresentation, NullParametersAreRefusedThroughOnError) {
  // The entry object is a temporary that is gone at the end of this statement, so the queued error
  // has to reach the callbacks without it.
  rig.entry(nullptr)->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);
  runMainQueueTurn();
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>{"error invalidSdkParameter"});
  settle();
  EXPECT_EQ(rig.presenter->presentedViewController(), nullptr);
}

// A host may release its entry object in onError: start must be over by
// then, or it would go on in freed memory.
TEST_F(EntryPresentation, AHostMayReleaseTheObjectInsideOnError) {
  std::shared_ptr<Umbrix> kit;
  int errors = 0;
  kit = std::make_shared<Umbrix>(
      std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{}),
      std::make_shared<const portica::Callbacks>(
          nullptr,
          [&](const portica::IdvError&) {
            // Counting comes before the release because the reset may destroy the callbacks, and
            // this closure with them; nothing captured may be read after it.
            ++errors;
            kit.reset();
          },
          nullptr));
  // A weak pointer watches the object without keeping it alive. It must still be live after start
  // and expired after the turn, which shows that no queued work holds on to it.
  const std::weak_ptr<Umbrix> released = kit;
  kit->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);
  EXPECT_EQ(errors, 0) << "onError came inside start";
  EXPECT_FALSE(released.expired());

  runMainQueueTurn();
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(released.expired());
  settle();
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(rig.presenter->presentedViewController(), nullptr);
}

TEST_F(EntryPresentation, NullCallbacksStillPresentAndDismiss) {
  // Here the object is a plain temporary that no shared pointer owns, so start cannot count on
  // one. The bad token ends the run by itself, and with no callbacks the dismissal is the only
  // visible result.
  Umbrix(std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{}),
         nullptr)
      .start(*rig.presenter, ModalPresentationStyle::fullScreen, false);
  runMainQueueTurn();
  settle();
  EXPECT_EQ(rig.presenter->presentedViewController(), nullptr);
}

TEST(EntryVersion, TheSymbolsAreExportedUnderTheirCNames) {
  EXPECT_EQ(UmbrixVersionNumber, 1.0);
  // The cast lets the bytes be read as a C string up to the first null, so the array must be
  // terminated and hold the kit's version and nothing more.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(UmbrixVersionString)),
            std::string(core::kitVersion));
  // A host without C++ finds them by these names.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "UmbrixVersionNumber"), &UmbrixVersionNumber);
  // Addresses are compared, not contents: dlsym gives null for a name that is not exported, and a
  // second copy of the symbol would give another address.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "UmbrixVersionString"), UmbrixVersionString);
}

}  // namespace
}  // namespace umbrix::presentation_test
