// The demo host application: a start screen of its own from which a person
// (or, with --walk, the program itself) runs the classic and the workflow
// flow against the local service, in a desktop window.
//
//   demo --service http://127.0.0.1:<port> [--walk --screenshots DIR] [--step-limit SECONDS]
//        [--close-mid-run]
//
// --walk goes through both flows by itself: it clicks the start screen and
// the native screens (the country's selection, after a search; the camera's
// permission primer; the camera screen; the status sheet) through the
// window's input path (the service's pages
// continue by themselves), writes a screenshot per screen into DIR, and
// exits 0 once both flows reached onComplete; otherwise 1, naming the step
// it waited on for longer than the limit. --close-mid-run closes the window
// on the first native screen (the selection) instead: the run stops and the program ends.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "Core/foundation/common_container.h"
#include "Core/foundation/shared_container.h"
#include "Core/runtime/root_container_view_controller.h"
#include "Core/web-bridge/web_view_controller.h"
#include "demo/demo_module.h"
#include "demo/flows.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/synthetic_camera.h"
#include "entry/umbrix.h"
#include "platform/coding/data.h"
#include "platform/dispatch/async_after.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/url_session.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/text.h"
#include "platform/window/desktop_window.h"

namespace {

namespace controllers = platform::ui::controllers;
using namespace std::chrono_literals;

struct Options {
  std::string service;
  bool walk = false;
  std::filesystem::path screenshots;
  std::chrono::seconds stepLimit{60};
  // Closes the window on the native screen instead of continuing: the run
  // stops with the window and the program ends.
  bool closeMidRun = false;
};

// An answer of the service: its body, or nothing when it could not be had.
std::optional<nlohmann::json> post(const std::string& url, const nlohmann::json& body,
                                   const std::string& token = "") {
  const auto address = platform::URL::fromString(url);
  if (!address) return std::nullopt;
  platform::URLRequest request(*address);
  request.httpMethod = "POST";
  request.setValue("application/json", "Content-Type");
  if (!token.empty()) request.setValue("Bearer " + token, "Authorization");
  request.httpBody = platform::Data::fromString(body.dump());
  try {
    platform::URLSession session;
    auto [data, response] = session.data(request);
    if (response.statusCode != 200) return std::nullopt;
    return nlohmann::json::parse(data.toString(), nullptr, false);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// How a run ended, as the start screen shows it.
struct Outcome {
  demo::Flow flow;
  bool complete = false;
  std::string text;
};

class DemoApplication {
 public:
  explicit DemoApplication(Options options) : options_(std::move(options)) {}

  void activate() {
    window_ = std::make_shared<controllers::Window>();
    startScreen_ = std::make_unique<demo::StartScreen>([this](demo::Flow flow) { start(flow); });
    window_->setRootViewController(startScreen_->controller());
    camera_ = std::make_shared<demo::SyntheticCamera>();
    module_ = demo::registerDemoModule(camera_, [] {
      return core::SharedContainer::shared()->commonContainer()()->analyticsTracker()();
    });
    desktop_ = platform::window::DesktopWindow::open(
        window_, platform::window::WindowOptions{"Identity verification demo"});
    if (options_.walk) {
      std::filesystem::create_directories(options_.screenshots);
      beginStep("the start screen");
      tick();
    }
  }

  int exitCode() const { return exitCode_; }

 private:
  // Starts a run as an integrator does: a token from its backend (here the
  // service), parameters, callbacks, then the entry object.
  void start(demo::Flow flow) {
    started_ = true;
    const char* name = demo::flowName(flow);
    const auto answer = post(options_.service + "/demo/tokens", {{"flow", name}});
    // Without a token the kit's own check reports the failure through onError.
    const std::string token = answer && answer->contains("token") && (*answer)["token"].is_string()
                                  ? (*answer)["token"].get<std::string>()
                                  : std::string();
    auto parameters = demo::flowParameters(flow, token);
    const auto finished = [this, flow, token](bool complete, std::string text) {
      platform::mainQueue()->async([this, flow, token, complete, text] {
        if (complete) post(options_.service + "/demo/events", {{"event", "onComplete"}}, token);
        startScreen_->setOutcome(std::string(demo::flowName(flow)) + ": " + text);
        outcome_ = Outcome{flow, complete, text};
      });
    };
    auto callbacks = std::make_shared<portica::Callbacks>(
        [finished](const portica::Callbacks::CaptureResults& results) {
          std::string keys;
          for (const auto& [key, result] : results) keys += (keys.empty() ? "" : ", ") + key;
          finished(true, "complete" + (keys.empty() ? std::string() : " (" + keys + ")"));
        },
        [finished](const portica::IdvError& error) {
          finished(false, "error " + std::string(portica::caseName(error.type())) + ": " +
                              error.message());
        },
        [finished](portica::UserAction action) {
          finished(false, "exited (" + std::string(portica::value(action)) + ")");
        });
    umbrix::Umbrix(std::move(parameters), std::move(callbacks))
        .start(*startScreen_->controller(), controllers::ModalPresentationStyle::fullScreen, true);
  }

  // The headless walk: both flows, one after the other.
  void beginStep(std::string step) {
    step_ = std::move(step);
    deadline_ = std::chrono::steady_clock::now() + options_.stepLimit;
  }

  std::string flowStep() const {
    return step_ + " of the " + demo::flowName(flows_[flowIndex_]) + " flow";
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

  // What the window shows is at rest: nothing animates, every change painted.
  // No slide or presentation under way. The kit's spinner turns for ever (also
  // under a module's screen), so a still window is not what "at rest" means.
  bool atRest() const {
    return desktop_->paintedFrames() > 0 && platform::ui::controllers::runningAnimations().empty();
  }

  // The kit's loading screen alone at rest in the presented root container.
  bool loadingAtRest() const {
    const auto* root = dynamic_cast<core::RootContainerViewController*>(
        startScreen_->controller()->presentedViewController().get());
    return root && root->children().size() == 1 &&
           root->children().front() == root->loadingScreen() && atRest();
  }

  // Screenshots of the loading screen: the first time it shows at rest in a
  // flow (at the start or between two steps).
  void loadingShot(const std::string& name) {
    if (loadingShown_ || !started_ || !loadingAtRest()) return;
    loadingShown_ = true;
    screenshot(name + "-loading");
  }

  // A hosted page counts as shown once it has started (its Continue works),
  // the window shows it and the page itself rendered two frames while
  // visible: the engine paints pages in its own process.
  void pageShot(const std::string& name) {
    auto* page = demo::hostedPageOnScreen(*window_);
    if (!pageShotPending_ || pageEvaluating_ || !page || page != lastPage_ || !atRest()) return;
    pageEvaluating_ = true;
    static constexpr const char* kShown = R"((function () {
      if (window.demoFrames === undefined) {
        window.demoFrames = 0;
        const step = function () { window.demoFrames++; requestAnimationFrame(step); };
        requestAnimationFrame(step);
      }
      const button = document.getElementById("continue");
      if (!button || button.disabled || document.visibilityState !== "visible") {
        window.demoShownAt = undefined;
        return "waiting";
      }
      if (window.demoShownAt === undefined) window.demoShownAt = window.demoFrames;
      return window.demoFrames - window.demoShownAt >= 2 ? "shown" : "waiting";
    })())";
    std::weak_ptr<controllers::ViewController> weak = page->weak_from_this();
    const int number = pagesSeen_;
    page->evaluateJavaScript(
        kShown,
        [this, weak, name, number](std::optional<core::UntypedValue> value, std::exception_ptr) {
          pageEvaluating_ = false;
          const auto page = weak.lock();
          const auto* answer = value ? value->get<std::string>() : nullptr;
          if (done_ || !page || page.get() != lastPage_ || !answer || *answer != "shown") return;
          if (demo::hostedPageOnScreen(*window_) != page.get() || !atRest()) return;
          pageShotPending_ = false;
          screenshot(name + "-page-" + std::to_string(number));
        });
  }

  void tick() {
    if (done_) return;
    const demo::Flow flow = flows_[flowIndex_];
    const std::string name = demo::flowName(flow);
    window_->layoutIfNeeded();
    if (outcome_ && outcome_->flow == flow && phase_ != Phase::startScreen) {
      if (!outcome_->complete) {
        done_ = true;
        return finish(1, "the " + name + " flow ended without onComplete (" + outcome_->text +
                             ") while waiting for " + step_);
      }
      // The start screen again, once the run's screen has gone.
      if (!startScreen_->controller()->presentedViewController() && atRest()) {
        outcome_.reset();
        screenshot(name + "-outcome");
        if (++flowIndex_ == flows_.size()) {
          done_ = true;
          return finish(
              0, "both flows reached onComplete; screenshots in " + options_.screenshots.string());
        }
        phase_ = Phase::startScreen;
        beginStep("the start screen");
      }
      platform::asyncAfter(platform::mainQueue(), 100ms, [this] { tick(); });
      return;
    } else if (std::chrono::steady_clock::now() > deadline_) {
      done_ = true;
      return finish(1, "gave up waiting for " + flowStep() + " after " +
                           std::to_string(options_.stepLimit.count()) + " s");
    }

    switch (phase_) {
      case Phase::startScreen:
        // Once the last run's screen is gone.
        if (startScreen_->controller()->presentedViewController() || !atRest()) break;
        if (const auto button = startButton(flow)) {
          screenshot("start-" + name);
          outcome_.reset();
          started_ = false;
          loadingShown_ = false;
          primerShown_ = false;
          cameraShown_ = false;
          desktop_->click(button->windowPoint);
          clicked_ = std::chrono::steady_clock::now();
          phase_ = Phase::loading;
          beginStep("the start of the run");
        }
        break;
      case Phase::loading:
        if (!started_) {
          // A click during a transition is not taken: again.
          const auto button = startButton(flow);
          if (button && std::chrono::steady_clock::now() - clicked_ > 1s) {
            desktop_->click(button->windowPoint);
            clicked_ = std::chrono::steady_clock::now();
          }
          break;
        }
        phase_ = Phase::selection;
        beginStep("the country's selection screen");
        [[fallthrough]];
      case Phase::selection:
        loadingShot(name);
        if (const auto search = demo::locate(*window_, demo::kCountrySearchIdentifier);
            search && atRest()) {
          screenshot(name + "-selection");
          if (options_.closeMidRun) {
            done_ = true;
            std::cout << "demo: closing the window during the " << name << " flow" << std::endl;
            return desktop_->close();
          }
          desktop_->click(search->windowPoint);
          desktop_->typeText("ger");
          phase_ = Phase::search;
          beginStep("the search's result");
        }
        break;
      case Phase::search:
        if (demo::locate(*window_, demo::countryIdentifier("de")) &&
            !demo::locate(*window_, demo::countryIdentifier("it")) && atRest()) {
          screenshot(name + "-search");
          phase_ = Phase::choice;
          beginStep("the country's choice");
          clicked_ = {};
        }
        break;
      case Phase::choice:
        // The row, then Continue once the row shows chosen; both again while
        // the screen stays.
        if (!demo::locate(*window_, demo::kCountrySearchIdentifier)) {
          phase_ = Phase::primer;
          beginStep("the camera's permission primer");
        } else if (std::chrono::steady_clock::now() - clicked_ > 1s) {
          if (const auto row = demo::locate(*window_, demo::countryIdentifier("de"))) {
            desktop_->click(row->windowPoint);
            clicked_ = std::chrono::steady_clock::now();
            choiceClicked_ = true;
          }
        } else if (choiceClicked_ && std::chrono::steady_clock::now() - clicked_ > 300ms) {
          if (const auto button = demo::locate(*window_, demo::kContinueIdentifier)) {
            desktop_->click(button->windowPoint);
            choiceClicked_ = false;
          }
        }
        break;
      case Phase::primer:
        if (demo::locate(*window_, demo::kCameraPreviewIdentifier)) {
          phase_ = Phase::camera;
          nativeFrames_.reset();
          beginStep("the native camera screen");
        } else if (const auto button = demo::locate(*window_, demo::kContinueIdentifier);
                   button && atRest() && std::chrono::steady_clock::now() - clicked_ > 1s) {
          if (!primerShown_) screenshot(name + "-primer");
          primerShown_ = true;
          desktop_->click(button->windowPoint);
          clicked_ = std::chrono::steady_clock::now();
        }
        break;
      case Phase::camera:
        if (sheetShowing()) {
          phase_ = Phase::sheet;
          beginStep("the status sheet");
        } else if (const auto button = demo::locate(*window_, demo::kContinueIdentifier);
                   button && demo::locate(*window_, demo::kCameraPreviewIdentifier)) {
          // With a camera frame that came after the screen did.
          if (!nativeFrames_) nativeFrames_ = camera_->framesDelivered();
          if (!atRest() || camera_->framesDelivered() < *nativeFrames_ + 2 ||
              std::chrono::steady_clock::now() - clicked_ < 1s) {
            break;
          }
          if (!cameraShown_) screenshot(name + "-camera");
          cameraShown_ = true;
          desktop_->click(button->windowPoint);
          clicked_ = std::chrono::steady_clock::now();
        }
        break;
      case Phase::sheet:
        if (const auto button = demo::locate(*window_, demo::kContinueIdentifier);
            button && sheetShowing() && atRest()) {
          screenshot(name + "-sheet");
          desktop_->click(button->windowPoint);
          clicked_ = std::chrono::steady_clock::now();
          phase_ = Phase::pages;
          pagesSeen_ = 0;
          lastPage_ = nullptr;
          beginStep("the document page");
        }
        break;
      case Phase::pages:
        // A click while the sheet still slid in was not taken: again, while it
        // shows (the camera screen's Continue presents the sheet once a step).
        if (const auto button = demo::locate(*window_, demo::kContinueIdentifier);
            button && std::chrono::steady_clock::now() - clicked_ > 1s) {
          desktop_->click(button->windowPoint);
          clicked_ = std::chrono::steady_clock::now();
        }
        loadingShot(name);
        if (auto* page = demo::hostedPageOnScreen(*window_); page && page != lastPage_) {
          lastPage_ = page;
          ++pagesSeen_;
          pageShotPending_ = true;
          const int expected = flow == demo::Flow::classic ? 1 : 2;
          beginStep(pagesSeen_ < expected ? "the face page" : "onComplete");
        }
        pageShot(name);
        break;
    }
    platform::asyncAfter(platform::mainQueue(), 100ms, [this] { tick(); });
  }

  std::optional<demo::Located> startButton(demo::Flow flow) const {
    return demo::locate(*window_, flow == demo::Flow::classic ? demo::kStartClassicIdentifier
                                                              : demo::kStartWorkflowIdentifier);
  }

  // The status sheet on top: its title is the topmost.
  bool sheetShowing() const {
    const auto title = demo::locate(*window_, "title");
    return title && platform::ui::textContent(*title->node) == demo::kAllSetTitle;
  }

  enum class Phase {
    startScreen,
    loading,
    selection,
    search,
    choice,
    primer,
    camera,
    sheet,
    pages
  };

  Options options_;
  std::shared_ptr<controllers::Window> window_;
  std::unique_ptr<demo::StartScreen> startScreen_;
  std::shared_ptr<demo::SyntheticCamera> camera_;
  std::shared_ptr<demo::DemoModule> module_;
  std::shared_ptr<platform::window::DesktopWindow> desktop_;

  const std::vector<demo::Flow> flows_{demo::Flow::classic, demo::Flow::workflow};
  std::size_t flowIndex_ = 0;
  Phase phase_ = Phase::startScreen;
  std::string step_;
  std::chrono::steady_clock::time_point deadline_;
  std::chrono::steady_clock::time_point clicked_;
  std::optional<Outcome> outcome_;
  const controllers::ViewController* lastPage_ = nullptr;
  int pagesSeen_ = 0;
  bool pageShotPending_ = false;
  bool pageEvaluating_ = false;
  bool loadingShown_ = false;
  bool choiceClicked_ = false;
  bool primerShown_ = false;
  bool cameraShown_ = false;
  std::optional<int> nativeFrames_;
  int shots_ = 0;
  bool done_ = false;
  bool started_ = false;
  int exitCode_ = 0;
};

int usage() {
  std::cerr << "usage: demo --service URL [--walk --screenshots DIR] [--step-limit SECONDS] "
               "[--close-mid-run]\n";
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
    } else if (argument == "--close-mid-run") {
      options.closeMidRun = true;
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

  DemoApplication application(options);
  int status = 0;
  try {
    status = platform::window::runApplication([&] { application.activate(); });
  } catch (const platform::window::NoDisplayError& error) {
    std::cerr << "demo: " << error.what() << "\n";
    return 1;
  }
  return options.walk ? application.exitCode() : status;
}
