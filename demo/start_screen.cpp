/*
 * Builds a small view with two buttons that start a flow and a line with the last outcome. The
 * view is made from the current state, so each setter stores its value first and then hands the
 * controller a freshly built view.
 */
#include "demo/start_screen.h"

#include <limits>

#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/font.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"

namespace demo {

namespace ui = platform::ui;

// content() reads start_, texts_ and outcome_, so the class must declare controller_ after them.
StartScreen::StartScreen(std::function<void(Flow)> start, DemoTexts texts)
    : start_(std::move(start)),
      texts_(std::move(texts)),
      controller_(std::make_shared<ui::controllers::HostingController>(content())) {}

// The fallback is looked up at each call and follows a change of texts; a stored outcome stays as
// it was given.
std::string StartScreen::outcome() const {
  return outcome_ ? *outcome_ : texts_("start.no_run");
}

void StartScreen::setOutcome(std::string outcome) {
  outcome_ = std::move(outcome);
  controller_->setRootView(content());
}

void StartScreen::setTexts(DemoTexts texts) {
  texts_ = std::move(texts);
  controller_->setRootView(content());
}

ui::View StartScreen::content() const {
  // Copied so that the button actions hold the callback itself and not a pointer to this object.
  const auto start = start_;
  // Everything starts at the same margin: a centred title over a body that
  // starts at the left reads as two blocks.
  return ui::VStack({.alignment = ui::HorizontalAlignment::leading},
                    {
                        ui::Text(texts_("start.title"))
                            .font(ui::Font::system(28, platform::FontWeight::bold)),
                        ui::Text(texts_("start.body")),
                        ui::Button(texts_("start.classic"), [start] { start(Flow::classic); })
                            .accessibilityIdentifier(kStartClassicIdentifier),
                        ui::Button(texts_("start.workflow"), [start] { start(Flow::workflow); })
                            .accessibilityIdentifier(kStartWorkflowIdentifier),
                        ui::Text(texts_("start.last_outcome"))
                            .font(ui::Font::system(17, platform::FontWeight::bold)),
                        ui::Text(outcome()).accessibilityIdentifier(kLastOutcomeIdentifier),
                        ui::Spacer(),
                    })
      .frame({.maxWidth = std::numeric_limits<double>::infinity(),
              .alignment = ui::Alignment::leading()})
      .padding(24);
}

}  // namespace demo
