#pragma once
// A pushed screen under a bar with a back button and a close item, whose
// hosted tree holds one control of each kind a person reaches (a button, a
// text field, a link, a tappable row) beside a header, a disabled button and
// a button read first by its sort priority; and what each of them did. Its
// fixture lets what a tap started run to its end.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/attributed_text.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"

namespace platform::ui::testing {

struct SceneOutcome {
  int first = 0;
  int go = 0;
  int rows = 0;
  int closes = 0;
  std::string name;
  std::vector<std::string> opened;
  bool operator==(const SceneOutcome&) const = default;
};

struct WindowScene {
  std::shared_ptr<controllers::Window> window;
  std::shared_ptr<controllers::NavigationController> navigation;
  std::shared_ptr<controllers::HostingController> screen;
  std::shared_ptr<SceneOutcome> seen = std::make_shared<SceneOutcome>();

  // With `closeItem` false the bar offers only the back button. Shown in
  // `shown` (a new window of the main screen's size by default).
  explicit WindowScene(bool closeItem = true, std::shared_ptr<controllers::Window> shown = nullptr)
      : window(shown ? std::move(shown) : std::make_shared<controllers::Window>()) {
    auto outcome = seen;
    const OpenURLAction recorder([outcome](const std::string& url) {
      outcome->opened.push_back(url);
      return OpenURLAction::Result::handled;
    });
    const Binding<std::string> name(
        [outcome] { return outcome->name; },
        [outcome](std::string text) { outcome->name = std::move(text); });
    screen = std::make_shared<controllers::HostingController>(
        VStack({Text("Details").accessibilityAddTraits(AccessibilityTraits::isHeader()),
                Button("Go", [outcome] { ++outcome->go; }).accessibilityIdentifier("go"),
                TextField("Name", name).accessibilityIdentifier("name"),
                AttributedText(
                    {{"See "},
                     {"the terms", std::nullopt, true, std::nullopt, "https://example.com/terms"}})
                    .environment<OpenURLKey>(recorder),
                Text("Row")
                    .onTapGesture([outcome] { ++outcome->rows; })
                    .accessibilityIdentifier("row"),
                Button("Off", [] {}).disabled(true).accessibilityIdentifier("off"),
                Button("First", [outcome] { ++outcome->first; })
                    .accessibilityIdentifier("first")
                    .accessibilitySortPriority(1)})
            .padding(24));
    if (closeItem) {
      auto close = std::make_shared<controllers::BarButtonItem>(std::nullopt, "exit",
                                                                [outcome] { ++outcome->closes; });
      close->setAccessibilityIdentifier("close");
      close->setAccessibilityLabel("Close");
      close->setClosesScreen(true);
      screen->navigationItem().setRightBarButtonItem(close);
    }
    navigation = std::make_shared<controllers::NavigationController>();
    navigation->setViewControllers({std::make_shared<controllers::ViewController>(), screen},
                                   false);
    window->setRootViewController(navigation);
    window->layoutIfNeeded();
  }

  std::size_t depth() const { return navigation->viewControllers().size(); }
};

class WindowSceneTest : public controllers::testing::ControllerTest {
 protected:
  // What the scene did once the pops and dismissals ran to their end.
  SceneOutcome settle(WindowScene& scene) {
    advance(1);
    runMainQueueTurn();
    scene.window->layoutIfNeeded();
    return *scene.seen;
  }
};

}  // namespace platform::ui::testing
