#pragma once
// An alert: a title, a message and buttons (actions) in the order they were
// added. Presented like any controller; triggering an action (what the
// window does on a click, and what tests do) dismisses the alert and runs the
// action's handler once the alert is gone. Only the first trigger counts.
// Animated, it slides in as the platform's screens do and fades out where
// it stands.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controllers/view_controller.h"

namespace platform::ui::controllers {

class AlertAction {
 public:
  enum class Style { defaultStyle, cancel, destructive };

  // The handler may be empty: the button only closes the alert.
  AlertAction(std::string title, Style style, std::function<void()> handler = {})
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

  const std::string& title() const { return title_; }
  Style style() const { return style_; }
  const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
  void setAccessibilityIdentifier(std::string identifier) {
    accessibilityIdentifier_ = std::move(identifier);
  }

 private:
  friend class AlertController;

  std::string title_;
  Style style_;
  std::function<void()> handler_;
  std::string accessibilityIdentifier_;
};

class AlertController : public ViewController {
 public:
  enum class Style { alert, actionSheet };

  AlertController(std::optional<std::string> title, std::optional<std::string> message,
                  Style preferredStyle = Style::alert);

  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& message() const { return message_; }
  Style preferredStyle() const { return preferredStyle_; }

  void addAction(std::shared_ptr<AlertAction> action);
  // In the order they were added.
  const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }

  // Dismisses the alert (with animation) and runs the handler when it is
  // gone; an alert that is not presented runs it on the next turn of the
  // main queue. False for an index out of range, while the alert is still
  // being presented (its buttons take no clicks yet) and after a first trigger.
  bool triggerAction(std::size_t index);

 private:
  std::optional<std::string> title_;
  std::optional<std::string> message_;
  Style preferredStyle_;
  std::vector<std::shared_ptr<AlertAction>> actions_;
  bool triggered_ = false;
  // Its own transitions, held here: the delegate link is weak.
  std::shared_ptr<TransitioningDelegate> transitions_;
};

}  // namespace platform::ui::controllers
