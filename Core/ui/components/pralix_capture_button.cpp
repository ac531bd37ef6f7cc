#include "Core/ui/components/pralix_capture_button.h"

#include "design-tokens/capture_button_tokens.h"
#include "platform/ui/controls.h"
#include "platform/ui/shape.h"

namespace core {

namespace ui = platform::ui;

namespace {

constexpr double kMinimumSide = 44;
constexpr double kRingWidth = 3;
constexpr double kRingInset = 5;

}  // namespace

ui::View PralixCaptureButton::body() const {
  // The face is the largest circle of the frame; the ring's centre line runs
  // 5 points inside the face's edge.
  ui::StrokeStyle ring;
  ring.lineWidth = kRingWidth;
  auto face = ui::Circle()
                  .fill(tokenry::CaptureButtonTokens::captureButtonBackgroundColorDefault())
                  .frame({.minWidth = kMinimumSide, .minHeight = kMinimumSide})
                  .overlay(ui::Circle().stroke(platform::Color::black, ring).padding(kRingInset));
  return ui::Button(action, std::move(face)).accessibilityIdentifier("shutter-button");
}

}  // namespace core
