#pragma once
// The demo's runs, started from its start screen as an integrator starts
// them: a token from its backend (here the service) for each start, then
// the kit. Starts are numbered and the start screen shows how the last one
// ended under its number, so a run that ends as the one before still reads
// as a new line. Without a token no run starts, and the screen says why.
// The service is asked off the main thread: the window goes on while it
// answers, and a start that waits for its token says so on its line. The
// start screen and its lines speak the demo's language, whose texts come
// from the service too (English until they came, or without them).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "demo/flows.h"
#include "demo/start_screen.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/ui/controllers/view_controller.h"
#include "public-api/callbacks.h"
#include "public-api/sdk_parameters.h"

namespace demo {

// How a start ended.
struct Outcome {
  Flow flow;
  bool complete = false;
  // "complete (…)", "error …", "exited (…)", or why no run started.
  std::string text;
};

class DemoRuns : public std::enable_shared_from_this<DemoRuns> {
 public:
  // Starts the kit's run over the presenter, full screen (the demo: through
  // its entry object).
  using StartKit = std::function<void(std::shared_ptr<const portica::SdkParameters>,
                                      std::shared_ptr<const portica::Callbacks>,
                                      platform::ui::controllers::ViewController& presenter)>;

  // `service` is the service's base address ("http://127.0.0.1:8080").
  DemoRuns(std::string service, StartKit startKit);

  StartScreen& startScreen() { return startScreen_; }
  // Asks the service for the demo's texts in `language` ("de"; empty: the
  // process's locale) and shows the start screen in them once they came.
  void loadTexts(std::string language);
  // Whether the texts asked for came and the start screen shows them (or
  // English, for want of them).
  bool textsLoaded() const { return textsLoaded_; }
  // What the start screen's buttons do. Main thread. A press while a start
  // waits for its token or its run goes on does nothing: one run at a time.
  void start(Flow flow);
  // How the last start ended; none before the first or while its run goes on.
  const std::optional<Outcome>& outcome() const { return outcome_; }

 private:
  // With the service's answer to the start: a token, or why there is none.
  void begin(int number, Flow flow, const std::string& token, const std::string& problem);
  void finish(int number, Flow flow, const std::string& token, bool complete, std::string text);
  // "Run 2, classic: complete (document)" in the start screen's language.
  std::string line(int number, Flow flow, const std::string& text) const;

  std::string service_;
  StartKit startKit_;
  StartScreen startScreen_;
  int starts_ = 0;
  // From a start until its outcome.
  bool running_ = false;
  bool textsLoaded_ = false;
  std::optional<Outcome> outcome_;
  // The requests to the service, in order. Its end waits for those still
  // going out (within their timeout): the service's record keeps the last
  // run's events.
  platform::SerialQueue requests_{"demo.requests"};
};

}  // namespace demo
