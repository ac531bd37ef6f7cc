// The demo host application: a start screen of its own from which a person
// (or, with --walk, the program itself) runs the classic and the workflow
// flow against the local service, in a desktop window.
//
//   demo --service http://127.0.0.1:<port> [--language de|fr|fr-CA|...]
//        [--walk --screenshots DIR] [--step-limit SECONDS] [--close-mid-run]
//        [--idle-figures]
//
// --language runs the kit (and the window) in that language, as a desktop
// set to it would. --walk goes through both flows by itself: it waits for
// each screen until it shows at rest and painted, writes its screenshot
// into DIR and acts on it through the window's input path (the start
// screen; the country's selection, after a search; the camera's permission
// primer; the camera screen; the status sheet; each hosted page's
// Continue; the classic flow's page also at each of the window sizes the
// walk knows), and checks that no screen shows a translation key instead of
// its text or a text of the demo in English where the language has its
// own, and that each page's Continue lies inside the window. It exits 0
// once both flows reached onComplete with every text in place; otherwise 1,
// naming the screen it expected and the one it found (or the text).
// --close-mid-run closes the window on the first native screen (the
// selection) instead: the run stops and the program ends.
// --idle-figures leaves the window alone for 10 s before any run and after
// each of a completed classic run, a classic run left through its leave
// alert and a completed workflow run, and for 5 s during the first run on
// the country screen, the primer and the hosted page, each at rest; it
// prints the main thread's CPU, the main loop's wake-ups and the window's
// paints over each.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "demo/demo_module.h"
#include "demo/demo_runs.h"
#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/flows.h"
#include "demo/idle_figures.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/synthetic_camera.h"
#include "entry/umbrix.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/window/desktop_window.h"

namespace {

namespace controllers = platform::ui::controllers;
using namespace std::chrono_literals;

constexpr int kWindowWidth = 430;
constexpr int kWindowHeight = 860;
// How long the idle figures leave the window alone: after a run, and on a
// screen of a run at rest.
constexpr std::chrono::seconds kIdleSpan{10};
constexpr std::chrono::seconds kAtRestSpan{5};

struct Options {
  std::string service;
  // "de", "fr-CA"; empty: the environment's.
  std::string language;
  bool walk = false;
  std::filesystem::path screenshots;
  std::chrono::seconds stepLimit{60};
  // Closes the window on the native screen instead of continuing: the run
  // stops with the window and the program ends.
  bool closeMidRun = false;
  bool idleFigures = false;
};

class DemoApplication {
 public:
  explicit DemoApplication(Options options) : options_(std::move(options)) {}

  void activate() {
    window_ = std::make_shared<controllers::Window>();
    // A run as an integrator starts it: parameters, callbacks, then the
    // entry object.
    runs_ = std::make_shared<demo::DemoRuns>(
        options_.service, [](std::shared_ptr<const portica::SdkParameters> parameters,
                             std::shared_ptr<const portica::Callbacks> callbacks,
                             controllers::ViewController& presenter) {
          umbrix::Umbrix(std::move(parameters), std::move(callbacks))
              .start(presenter, controllers::ModalPresentationStyle::fullScreen, true);
        });
    runs_->loadTexts(options_.language);
    window_->setRootViewController(runs_->startScreen().controller());
    camera_ = std::make_shared<demo::SyntheticCamera>();
    module_ = demo::registerDemoModule(camera_);
    desktop_ = platform::window::DesktopWindow::open(
        window_,
        platform::window::WindowOptions{"Identity verification demo", kWindowWidth, kWindowHeight});
    if (options_.idleFigures) {
      try {
        idleFigures();
      } catch (const std::exception& error) {
        finish(1, error.what());
      }
      return;
    }
    if (!options_.walk) return;
    std::filesystem::create_directories(options_.screenshots);
    try {
      walk();
    } catch (const std::exception& error) {
      finish(1, error.what());
    }
  }

  int exitCode() const { return exitCode_; }

 private:
  // The headless walk: both flows, one after the other, each screen waited
  // for until it shows at rest and painted before its screenshot.
  void walk() {
    demo::DesktopHand hand(desktop_, options_.stepLimit);
    auto walkOptions = demo::desktopWalkOptions(desktop_, options_.stepLimit);
    walkOptions.leftInEnglish = [module = module_](std::string_view text) {
      return module->texts().leftInEnglish(text);
    };
    walkOptions.interruption = [this, windowGone = walkOptions.interruption] {
      if (auto gone = windowGone(); !gone.empty()) return gone;
      const auto& outcome = runs_->outcome();
      if (!outcome || outcome->complete) return std::string();
      return "the " + std::string(demo::flowName(outcome->flow)) +
             " flow ended without onComplete (" + outcome->text + ")";
    };
    demo::ScreenWalker walker(*window_, hand, demo::demoScreens(), std::move(walkOptions));
    for (const auto flow : {demo::Flow::classic, demo::Flow::workflow}) {
      const std::string name = demo::flowName(flow);
      const char* startIdentifier = flow == demo::Flow::classic ? demo::kStartClassicIdentifier
                                                                : demo::kStartWorkflowIdentifier;
      walker.setContext(" of the " + name + " flow" + inLanguage());
      const auto start = walker.waitFor(
          demo::kStartScreen, [this](const demo::ShownScreen&) { return runs_->textsLoaded(); },
          "its texts");
      screenshot("start-" + name);
      // It shows only while the kit waits for its configuration.
      walker.onPassing(demo::kLoadingScreen,
                       [this, name](const demo::ShownScreen&) { screenshot(name + "-loading"); });
      hand.press(*start.locate(startIdentifier));
      const auto shown = [this, name](const std::string& screen) {
        screenshot(name + "-" + screen);
      };
      if (options_.closeMidRun) {
        walker.waitFor(demo::kSelectionScreen);
        shown("selection");
        std::cout << "demo: closing the window during the " << name << " flow" << std::endl;
        desktop_->close();
        return;
      }
      demo::walkDemoModule(walker, shown);
      // The sample document's page at each size a person may give the window.
      if (flow == demo::Flow::classic) {
        demo::walkPages(walker, 1, shown, demo::pageWindowSizes());
      } else {
        demo::walkPages(walker, 2, shown);
      }
      waitForOutcome(walker, flow);
      shown("outcome");
      walker.forgetPassing();
      // The next flow in the window's first size.
      if (flow == demo::Flow::classic) hand.resizeWindow(kWindowWidth, kWindowHeight);
    }
    if (!walker.problems().empty()) {
      std::string list;
      for (const auto& problem : walker.problems()) list += "\n  " + problem;
      return finish(1, "both flows reached onComplete" + inLanguage() + ", but" + list);
    }
    finish(0, "both flows reached onComplete" + inLanguage() + "; screenshots in " +
                  options_.screenshots.string());
  }

  // The start screen with the outcome of a run of the flow.
  void waitForOutcome(demo::ScreenWalker& walker, demo::Flow flow) {
    walker.waitFor(
        demo::kStartScreen,
        [this, flow](const demo::ShownScreen& screen) {
          const auto text = screen.locate(demo::kLastOutcomeIdentifier);
          const auto& outcome = runs_->outcome();
          return outcome && outcome->flow == flow && text &&
                 text->text() == runs_->startScreen().outcome();
        },
        "the run's outcome");
  }

  // Each ending of a run, the window left alone before the first and after
  // each: a completed classic run, a classic run left on its first screen,
  // a completed workflow run; and during the first, on the country screen,
  // the primer and the hosted page, each at rest.
  void idleFigures() {
    demo::DesktopHand hand(desktop_, options_.stepLimit);
    demo::ScreenWalker walker(*window_, hand, demo::demoScreens(),
                              demo::desktopWalkOptions(desktop_, options_.stepLimit));
    const auto nothing = [](const std::string&) {};
    const auto idle = [this](const std::string& when, std::chrono::milliseconds span = kIdleSpan) {
      const auto figures = demo::measureIdle(*desktop_, span, options_.stepLimit);
      std::cout << "demo: idle " << demo::describe(when, figures, span) << std::endl;
    };
    // The first run stops a while on each kind of screen, once it shows at
    // rest and painted.
    const auto atRest = [&](const std::string& screen) {
      if (screen == "selection") idle("on the country screen", kAtRestSpan);
      if (screen == "primer") idle("on the primer", kAtRestSpan);
      if (screen == "page-1") idle("on a hosted page", kAtRestSpan);
    };
    const auto start = [&](demo::Flow flow) {
      hand.press(*walker.waitFor(demo::kStartScreen)
                      .locate(flow == demo::Flow::classic ? demo::kStartClassicIdentifier
                                                          : demo::kStartWorkflowIdentifier));
    };
    // A run walked to its end, then the window left alone.
    const auto completed = [&](demo::Flow flow, int pages, const demo::ScreenShown& shown) {
      start(flow);
      demo::walkDemoModule(walker, shown);
      demo::walkPages(walker, pages, shown);
      waitForOutcome(walker, flow);
      idle("after a completed " + std::string(demo::flowName(flow)) + " run");
    };
    walker.waitFor(demo::kStartScreen);
    idle("before any run");
    completed(demo::Flow::classic, 1, atRest);
    start(demo::Flow::classic);
    walker.waitFor(demo::kSelectionScreen);
    clickOnceAtRest("exit");
    clickOnceAtRest("exit-confirm");
    waitForOutcome(walker, demo::Flow::classic);
    idle("after a left classic run");
    completed(demo::Flow::workflow, 2, nothing);
    finish(0, "idle figures taken");
  }

  // Clicks what a person can reach with the identifier (a bar's button, an
  // alert's action) once it shows and nothing moves.
  void clickOnceAtRest(const std::string& identifier) {
    std::optional<platform::ui::WindowElement> found;
    const bool shown = platform::MainQueue::runUntil(
        [&] {
          found = platform::ui::WindowInspector(*window_).find(identifier);
          return found && controllers::runningAnimations().empty();
        },
        options_.stepLimit);
    if (!shown) throw demo::WalkFailure("gave up waiting for \"" + identifier + "\"");
    desktop_->click(found->frame.center());
  }

  std::string inLanguage() const {
    return options_.language.empty() ? std::string() : " in " + options_.language;
  }

  void screenshot(const std::string& name) {
    const int number = ++shots_;
    const std::string prefix = (number < 10 ? "0" : "") + std::to_string(number) + "-";
    desktop_->writeScreenshot(options_.screenshots / (prefix + name + ".png"));
  }

  void finish(int code, const std::string& message) {
    exitCode_ = code;
    std::cout << "demo: " << message << std::endl;
    platform::window::quitApplication();
  }

  Options options_;
  std::shared_ptr<controllers::Window> window_;
  std::shared_ptr<demo::DemoRuns> runs_;
  std::shared_ptr<demo::SyntheticCamera> camera_;
  std::shared_ptr<demo::DemoModule> module_;
  std::shared_ptr<platform::window::DesktopWindow> desktop_;

  int shots_ = 0;
  int exitCode_ = 0;
};

int usage() {
  std::cerr << "usage: demo --service URL [--language CODE] [--walk --screenshots DIR] "
               "[--step-limit SECONDS] [--close-mid-run] [--idle-figures]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--walk") {
      options.walk = true;
    } else if (argument == "--service" && hasValue) {
      options.service = argv[++i];
    } else if (argument == "--language" && hasValue) {
      options.language = argv[++i];
    } else if (argument == "--close-mid-run") {
      options.closeMidRun = true;
    } else if (argument == "--idle-figures") {
      options.idleFigures = true;
    } else if (argument == "--screenshots" && hasValue) {
      options.screenshots = argv[++i];
    } else if (argument == "--step-limit" && hasValue) {
      const int seconds = std::atoi(argv[++i]);
      if (seconds <= 0) return usage();
      options.stepLimit = std::chrono::seconds(seconds);
    } else {
      return usage();
    }
  }
  if (options.service.empty() || (options.walk && options.screenshots.empty())) return usage();
  // The service is the content host of the pages too.
  setenv("KIT_CONTENT_HOST_URL", options.service.c_str(), 0);
  if (!options.language.empty()) {
    // The kit takes the locale in force; "fr-CA" is written "fr_CA" there.
    std::string locale = options.language;
    std::ranges::replace(locale, '-', '_');
    setenv("LC_ALL", (locale + ".UTF-8").c_str(), 1);
  }

  DemoApplication application(options);
  int status = 0;
  try {
    status = platform::window::runApplication([&] { application.activate(); });
  } catch (const platform::window::NoDisplayError& error) {
    std::cerr << "demo: " << error.what() << "\n";
    return 1;
  }
  return options.walk || options.idleFigures ? application.exitCode() : status;
}
