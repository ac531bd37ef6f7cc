#pragma once
// The headless model of the desktop's accessibility state: whether a screen
// reader runs, whether motion should be reduced, and what was announced.
// Process-wide, main thread only; tests set it and read it back.

#include <string>
#include <vector>

namespace platform::ui {

class AccessibilitySettings {
 public:
  static AccessibilitySettings& shared();

  bool isScreenReaderRunning() const { return screenReaderRunning_; }
  void setScreenReaderRunning(bool running) { screenReaderRunning_ = running; }
  bool reduceMotion() const { return reduceMotion_; }
  void setReduceMotion(bool reduce) { reduceMotion_ = reduce; }

  // Announcements a screen reader would speak, oldest first.
  void postAnnouncement(std::string text) { announcements_.push_back(std::move(text)); }
  const std::vector<std::string>& announcements() const { return announcements_; }

  // Back to no screen reader, no reduced motion, nothing announced.
  void reset() { *this = AccessibilitySettings(); }

 private:
  bool screenReaderRunning_ = false;
  bool reduceMotion_ = false;
  std::vector<std::string> announcements_;
};

inline bool isScreenReaderRunning() {
  return AccessibilitySettings::shared().isScreenReaderRunning();
}

}  // namespace platform::ui
