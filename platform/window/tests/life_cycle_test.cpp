// The life-cycle notifications a desktop window's focus, minimising and
// closing post, in their order: only the last window's close ends the
// application.

#include "platform/window/internal/life_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notifications/application_notifications.h"
#include "tests/support/row_name.h"

namespace platform::window::testing {
namespace {

using detail::LifeCycle;
using State = LifeCycle::State;
using Names = std::vector<std::string>;
using N = ApplicationNotifications;

// closeAlone: the window closes while others stay open.
enum class Step { focus, blur, minimise, restore, close, closeAlone };

// One sequence of window events with the notifications it must post and the state it must end in.
struct LifeCycleRow {
  const char* name;
  // Applied in order to a new LifeCycle; an empty list checks the state it starts in.
  std::vector<Step> steps;
  // The whole list in order, so a missing, extra or swapped name fails the row; empty means
  // nothing may be posted.
  Names posted;
  State state;
};

class LifeCycleTest : public ::testing::TestWithParam<LifeCycleRow> {};

TEST_P(LifeCycleTest, PostsEachChangeOnceInOrder) {
  const auto& row = GetParam();
  Names posted;
  // The callback appends to `posted` by reference, so `posted` is declared first and outlives the
  // cycle.
  LifeCycle cycle([&](const std::string& name) { posted.push_back(name); });
  for (Step step : row.steps) {
    switch (step) {
      case Step::focus:
        cycle.setFocused(true);
        break;
      case Step::blur:
        cycle.setFocused(false);
        break;
      case Step::minimise:
        // An active window has to resign before it enters the background: focus then minimise
        // gives didBecomeActive, willResignActive, didEnterBackground.
        cycle.setMinimised(true);
        break;
      case Step::restore:
        // Focus changes made while minimised post nothing but are remembered. Minimise, focus,
        // restore gives didEnterBackground, willEnterForeground, didBecomeActive; with a blur
        // before the restore, the window comes back inactive.
        cycle.setMinimised(false);
        break;
      case Step::close:
        // True stands for the last window: the cycle goes through the background to willTerminate,
        // leaving out the steps already taken. A minimised window therefore posts
        // didEnterBackground once, not again on closing.
        cycle.close(true);
        break;
      case Step::closeAlone:
        // False posts willResignActive if the window was active and otherwise nothing, yet the
        // state still becomes unattached.
        cycle.close(false);
        break;
    }
  }
  EXPECT_EQ(posted, row.posted);
  // Read only after the last step; the states in between show through what they post.
  EXPECT_EQ(cycle.state(), row.state);
}

// Unattached is final: the rows that go on after a close expect no further names, even from a
// second close with true after one with false.
INSTANTIATE_TEST_SUITE_P(
    Sequences, LifeCycleTest,
    ::testing::Values(
        LifeCycleRow{"OpenedWithoutFocus", {}, {}, State::foregroundInactive},
        LifeCycleRow{
            "FocusActivates", {Step::focus}, {N::didBecomeActive}, State::foregroundActive},
        LifeCycleRow{"FocusTwicePostsOnce",
                     {Step::focus, Step::focus},
                     {N::didBecomeActive},
                     State::foregroundActive},
        LifeCycleRow{"LosingFocusResigns",
                     {Step::focus, Step::blur},
                     {N::didBecomeActive, N::willResignActive},
                     State::foregroundInactive},
        LifeCycleRow{"MinimisingTheActiveWindow",
                     {Step::focus, Step::minimise},
                     {N::didBecomeActive, N::willResignActive, N::didEnterBackground},
                     State::background},
        LifeCycleRow{"RestoringComesBackInactiveUntilFocused",
                     {Step::focus, Step::minimise, Step::blur, Step::restore},
                     {N::didBecomeActive, N::willResignActive, N::didEnterBackground,
                      N::willEnterForeground},
                     State::foregroundInactive},
        LifeCycleRow{"RestoringWithFocusActivates",
                     {Step::minimise, Step::focus, Step::restore},
                     {N::didEnterBackground, N::willEnterForeground, N::didBecomeActive},
                     State::foregroundActive},
        LifeCycleRow{
            "ClosingTheActiveWindowTerminates",
            {Step::focus, Step::close},
            {N::didBecomeActive, N::willResignActive, N::didEnterBackground, N::willTerminate},
            State::unattached},
        LifeCycleRow{"ClosingAMinimisedWindow",
                     {Step::minimise, Step::close},
                     {N::didEnterBackground, N::willTerminate},
                     State::unattached},
        LifeCycleRow{"NothingAfterTheClose",
                     {Step::close, Step::focus, Step::restore, Step::close},
                     {N::didEnterBackground, N::willTerminate},
                     State::unattached},
        LifeCycleRow{"ClosingTheActiveWindowOfSeveralOnlyResigns",
                     {Step::focus, Step::closeAlone},
                     {N::didBecomeActive, N::willResignActive},
                     State::unattached},
        LifeCycleRow{"ClosingAnInactiveWindowOfSeveralPostsNothing",
                     {Step::closeAlone, Step::focus, Step::close},
                     {},
                     State::unattached}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::window::testing
