#pragma once
// A module's screens one after the other in one tree, as the kit's steps
// show them: Continue brings the next screen, whose Allow lies where
// Continue was; Add stays put below on both. What each button did is
// counted. Continue's action may hold the main loop first, as a step's
// work on the main thread does.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace platform::ui::testing {

struct Pressed {
  int continues = 0;
  int allows = 0;
  int adds = 0;
  bool operator==(const Pressed&) const = default;
};

struct TwoScreens {
  std::shared_ptr<Pressed> pressed;
  std::chrono::milliseconds hold{0};
  View body() const {
    auto next = useState(false);
    auto block = [](std::string title) {
      return Text(std::move(title)).frame(200, 60).background(View(Color::white));
    };
    auto add = Button([pressed = pressed] { ++pressed->adds; }, block("Add"))
                   .accessibilityIdentifier("add");
    if (!next.get()) {
      return VStack({Button(
                         [pressed = pressed, next, hold = hold] {
                           ++pressed->continues;
                           std::this_thread::sleep_for(hold);
                           next.set(true);
                         },
                         block("Continue"))
                         .accessibilityIdentifier("continue"),
                     add})
          .id(0);
    }
    return VStack({Button([pressed = pressed] { ++pressed->allows; }, block("Allow"))
                       .accessibilityIdentifier("allow"),
                   add})
        .id(1);
  }
};

}  // namespace platform::ui::testing
