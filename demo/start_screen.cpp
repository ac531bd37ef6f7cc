#include "demo/start_screen.h"

#include <limits>

#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/font.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"

namespace demo {

namespace ui = platform::ui;

StartScreen::StartScreen(std::function<void(Flow)> start)
    : start_(std::move(start)),
      controller_(std::make_shared<ui::controllers::HostingController>(content())) {}

void StartScreen::setOutcome(std::string outcome) {
  outcome_ = std::move(outcome);
  controller_->setRootView(content());
}

ui::View StartScreen::content() const {
  const auto start = start_;
  // Everything starts at the same margin: a centred title over a body that
  // starts at the left reads as two blocks.
  return ui::VStack(
             {.alignment = ui::HorizontalAlignment::leading},
             {
                 ui::Text("Identity verification demo")
                     .font(ui::Font::system(28, platform::FontWeight::bold)),
                 ui::Text("Runs the kit against the local service. The classic flow "
                          "takes its steps from this application; the workflow flow "
                          "takes them from the service (a document, then a face)."),
                 ui::Button("Start the classic flow", [start] { start(Flow::classic); })
                     .accessibilityIdentifier(kStartClassicIdentifier),
                 ui::Button("Start the workflow flow", [start] { start(Flow::workflow); })
                     .accessibilityIdentifier(kStartWorkflowIdentifier),
                 ui::Text("Last outcome").font(ui::Font::system(17, platform::FontWeight::bold)),
                 ui::Text(outcome_).accessibilityIdentifier(kLastOutcomeIdentifier),
                 ui::Spacer(),
             })
      .frame({.maxWidth = std::numeric_limits<double>::infinity(),
              .alignment = ui::Alignment::leading()})
      .padding(24);
}

}  // namespace demo
