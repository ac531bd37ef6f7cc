#pragma once
// The host application's own start screen: it starts the classic or the
// workflow flow and shows how the last run ended, in the demo's language.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "demo/demo_texts.h"
#include "demo/flows.h"
#include "platform/ui/controllers/hosting_controller.h"

namespace demo {

inline constexpr const char* kStartClassicIdentifier = "start-classic";
inline constexpr const char* kStartWorkflowIdentifier = "start-workflow";
inline constexpr const char* kLastOutcomeIdentifier = "last-outcome";

class StartScreen {
 public:
  explicit StartScreen(std::function<void(Flow)> start, DemoTexts texts = DemoTexts());

  const std::shared_ptr<platform::ui::controllers::HostingController>& controller() const {
    return controller_;
  }
  // The outcome line shown.
  std::string outcome() const;
  // Shows how the last run ended.
  void setOutcome(std::string outcome);
  const DemoTexts& texts() const { return texts_; }
  // Shows the screen in the texts' language; an outcome shown stays as it is.
  void setTexts(DemoTexts texts);

 private:
  platform::ui::View content() const;

  std::function<void(Flow)> start_;
  DemoTexts texts_;
  // None before the first run: "No run yet." in the screen's language.
  std::optional<std::string> outcome_;
  std::shared_ptr<platform::ui::controllers::HostingController> controller_;
};

}  // namespace demo
