#pragma once
// What the controller tests share: a fixture that puts a virtual clock and the
// fixed-advance measurer in place for the application, a log of what
// controllers were told, and controllers that write to it.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/text/fixed_advance_measurer.h"
#include "platform/ui/virtual_clock.h"

namespace platform::ui::controllers::testing {

using Log = std::vector<std::string>;

class ControllerTest : public ::testing::Test {
 protected:
  static constexpr std::chrono::seconds kPatience{5};

  void SetUp() override {
    previousClock_ = Application::shared().setClock(clock_);
    previousMeasurer_ =
        Application::shared().setTextMeasurer(std::make_shared<FixedAdvanceMeasurer>());
  }
  void TearDown() override {
    Application::shared().setClock(previousClock_);
    Application::shared().setTextMeasurer(previousMeasurer_);
  }

  // Moves the application clock on by the seconds.
  void advance(double seconds) { clock_->advance(animationDuration(seconds)); }
  // Puts a new clock in place and lets go of the old one with what it was
  // still to run, such as the ends of running transitions.
  void replaceClock() {
    clock_ = std::make_shared<VirtualClock>();
    Application::shared().setClock(clock_);
  }
  // Runs what the main queue holds now (and nothing queued meanwhile).
  static void runMainQueueTurn() {
    bool reached = false;
    mainQueue()->async([&] { reached = true; });
    ASSERT_TRUE(MainQueue::runUntil([&] { return reached; }, kPatience));
  }
  static bool runMainQueueUntil(const std::function<bool()>& predicate) {
    return MainQueue::runUntil(predicate, kPatience);
  }
  // A window of the main screen's size showing the controller.
  static std::shared_ptr<Window> show(const std::shared_ptr<ViewController>& controller) {
    auto window = std::make_shared<Window>();
    window->setRootViewController(controller);
    return window;
  }

  std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>();

 private:
  std::shared_ptr<Clock> previousClock_;
  std::shared_ptr<const TextMeasurer> previousMeasurer_;
};

// Collects what is written to the log stream while it exists.
class CapturedWarnings {
 public:
  CapturedWarnings() : previous_(std::clog.rdbuf(stream_.rdbuf())) {}
  ~CapturedWarnings() { std::clog.rdbuf(previous_); }
  CapturedWarnings(const CapturedWarnings&) = delete;
  CapturedWarnings& operator=(const CapturedWarnings&) = delete;
  std::string text() const { return stream_.str(); }

 private:
  std::ostringstream stream_;
  std::streambuf* previous_;
};

// Writes "<name> <event>" for what it is told.
class LoggingController : public ViewController {
 public:
  LoggingController(std::string name, std::shared_ptr<Log> log)
      : name_(std::move(name)), log_(std::move(log)) {}
  const std::string& name() const { return name_; }
  void note(const std::string& event) const { log_->push_back(name_ + " " + event); }
  void willMove(const std::shared_ptr<ViewController>& parent) override {
    note(parent ? "willMove" : "willMove(none)");
  }
  void didMove(const std::shared_ptr<ViewController>& parent) override {
    note(parent ? "didMove" : "didMove(none)");
  }

 protected:
  void viewDidLoad() override { note("didLoad"); }
  void viewWillAppear(bool /*animated*/) override { note("willAppear"); }
  void viewDidAppear(bool /*animated*/) override { note("didAppear"); }
  void viewWillDisappear(bool /*animated*/) override { note("willDisappear"); }
  void viewDidDisappear(bool /*animated*/) override { note("didDisappear"); }

 private:
  std::string name_;
  std::shared_ptr<Log> log_;
};

}  // namespace platform::ui::controllers::testing
