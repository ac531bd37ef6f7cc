#pragma once
// The host application's own start screen: it starts the classic or the
// workflow flow and shows how the last run ended.

#include <functional>
#include <memory>
#include <string>

#include "demo/flows.h"
#include "platform/ui/controllers/hosting_controller.h"

namespace demo {

inline constexpr const char* kStartClassicIdentifier = "start-classic";
inline constexpr const char* kStartWorkflowIdentifier = "start-workflow";
inline constexpr const char* kLastOutcomeIdentifier = "last-outcome";

class StartScreen {
 public:
  explicit StartScreen(std::function<void(Flow)> start);

  const std::shared_ptr<platform::ui::controllers::HostingController>& controller() const {
    return controller_;
  }
  const std::string& outcome() const { return outcome_; }
  // Shows how the last run ended.
  void setOutcome(std::string outcome);

 private:
  platform::ui::View content() const;

  std::function<void(Flow)> start_;
  std::string outcome_ = "No run yet.";
  std::shared_ptr<platform::ui::controllers::HostingController> controller_;
};

}  // namespace demo
