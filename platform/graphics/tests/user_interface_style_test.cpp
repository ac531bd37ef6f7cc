/*
 * Nests three scoped styles and checks the process-wide current style on the way in and on the way
 * out.
 */
#include "platform/graphics/user_interface_style.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(UserInterfaceStyleTest, ScopedStylesRestoreTheOnesTheyReplaced) {
  // Read rather than assumed, since code run earlier in the process may have set a style.
  const UserInterfaceStyle outside = currentUserInterfaceStyle();
  {
    ScopedUserInterfaceStyle dark(UserInterfaceStyle::dark);
    {
      ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
      EXPECT_EQ(currentUserInterfaceStyle(), UserInterfaceStyle::light);
      {
        // Here unspecified is a style like the others: it replaces light instead of leaving it in
        // force.
        ScopedUserInterfaceStyle unspecified(UserInterfaceStyle::unspecified);
        EXPECT_EQ(currentUserInterfaceStyle(), UserInterfaceStyle::unspecified);
      }
      EXPECT_EQ(currentUserInterfaceStyle(), UserInterfaceStyle::light);
      // A style set inside a scope lasts only until the scope ends.
      setCurrentUserInterfaceStyle(UserInterfaceStyle::unspecified);
      EXPECT_EQ(currentUserInterfaceStyle(), UserInterfaceStyle::unspecified);
    }
    // The inner scope puts back the dark it saved at its start, whatever was set since.
    EXPECT_EQ(currentUserInterfaceStyle(), UserInterfaceStyle::dark);
  }
  EXPECT_EQ(currentUserInterfaceStyle(), outside);
}

}  // namespace
}  // namespace platform
