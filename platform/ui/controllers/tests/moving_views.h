#pragma once
// Views in which something moves for an hour or for ever, in no window yet:
// for the tests of which window an animation asks for frames.

#include <memory>

#include "platform/graphics/color.h"
#include "platform/ui/animation.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/shape.h"
#include "platform/ui/state.h"

namespace platform::ui::controllers::testing {

// A square that turns for ever once it appeared, as a spinner does.
struct EndlessTurn {
  ui::View body() const {
    auto turn = useState(0.0);
    return ui::View(Rectangle()).frame(40, 40).rotationEffect(turn.get()).onAppear([turn] {
      withAnimation(Animation::linear(0.6).repeatForever(false), [&] { turn.set(360.0); });
    });
  }
};

// The view of a hosted tree whose square turns; the view keeps its tree,
// the controller may go.
inline std::shared_ptr<View> hostedEndlessTurn() {
  auto hosted = std::make_shared<HostingController>(ui::View(EndlessTurn{}));
  auto view = hosted->view();
  view->setFrame({0, 0, 100, 100});
  // The turn starts with the update after it appeared.
  hosted->tree()->update();
  return view;
}

// A red square sliding for an hour.
inline std::shared_ptr<View> slidingView() {
  auto view = std::make_shared<View>(Rect{0, 0, 40, 40});
  view->setBackgroundColor(UIColor(0.9, 0.3, 0.1, 1));
  animate({.duration = 3600}, [&] { view->setFrame({200, 400, 40, 40}); });
  return view;
}

}  // namespace platform::ui::controllers::testing
