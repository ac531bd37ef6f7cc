#include "demo/demo_runs.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "platform/coding/data.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/url_session.h"
#include "public-api/idv_error.h"
#include "public-api/user_action.h"

namespace demo {

namespace {

// The service runs on this machine or near it: a start waits no longer for
// its token, and a service that takes the request but never answers ends
// in "cannot be reached".
constexpr std::chrono::milliseconds kServicePatience = std::chrono::seconds(10);

// The service's answer to a POST; none when it cannot be reached.
struct Answer {
  int status = 0;
  std::string body;
};

std::optional<Answer> post(const std::string& url, const nlohmann::json& body,
                           const std::string& token = "") {
  const auto address = platform::URL::fromString(url);
  if (!address) return std::nullopt;
  platform::URLRequest request(*address);
  request.httpMethod = "POST";
  request.setValue("application/json", "Content-Type");
  if (!token.empty()) request.setValue("Bearer " + token, "Authorization");
  request.httpBody = platform::Data::fromString(body.dump());
  try {
    platform::URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = kServicePatience;
    configuration.timeoutIntervalForResource = kServicePatience;
    platform::URLSession session(configuration);
    auto [data, response] = session.data(request);
    return Answer{response.statusCode, data.toString()};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A run's token from the service, or why there is none.
struct Token {
  std::string token;
  std::string problem;
};

Token fetchToken(const std::string& service, Flow flow, const DemoTexts& texts) {
  const auto answer = post(service + "/demo/tokens", {{"flow", flowName(flow)}});
  if (!answer) return {{}, texts("outcome.unreachable", {{"service", service}})};
  const auto json = nlohmann::json::parse(answer->body, nullptr, false);
  if (answer->status == 200 && json.is_object() && json.contains("token") &&
      json["token"].is_string() && !json["token"].get<std::string>().empty()) {
    return {json["token"].get<std::string>(), {}};
  }
  return {{},
          texts("outcome.no_token",
                {{"service", service}, {"status", std::to_string(answer->status)}})};
}

}  // namespace

DemoRuns::DemoRuns(std::string service, StartKit startKit)
    : service_(std::move(service)),
      startKit_(std::move(startKit)),
      startScreen_([this](Flow flow) { start(flow); }) {}

void DemoRuns::loadTexts(std::string language) {
  requests_.async([weak = weak_from_this(), service = service_, language = std::move(language)] {
    auto texts = serviceDemoTexts(service, language);
    platform::mainQueue()->async([weak, texts = std::move(texts)]() mutable {
      const auto runs = weak.lock();
      if (!runs) return;
      runs->startScreen_.setTexts(std::move(texts));
      // Loaded once shown: the screen's tree takes its new texts on a turn
      // it has queued already.
      platform::mainQueue()->async([weak] {
        if (const auto shown = weak.lock()) shown->textsLoaded_ = true;
      });
    });
  });
}

std::string DemoRuns::line(int number, Flow flow, const std::string& text) const {
  const auto& texts = startScreen_.texts();
  return texts("outcome.line", {{"number", std::to_string(number)},
                                {"flow", texts(std::string("outcome.") + flowName(flow))},
                                {"outcome", text}});
}

void DemoRuns::start(Flow flow) {
  // One run at a time: a double click's second press, or a press that
  // came before the kit's screen covered the buttons, starts nothing.
  if (running_) return;
  running_ = true;
  const int number = ++starts_;
  outcome_.reset();
  const auto& texts = startScreen_.texts();
  startScreen_.setOutcome(line(number, flow, texts("outcome.starting")));
  requests_.async([weak = weak_from_this(), service = service_, number, flow, texts] {
    const Token fetched = fetchToken(service, flow, texts);
    platform::mainQueue()->async([weak, number, flow, fetched] {
      if (const auto runs = weak.lock()) runs->begin(number, flow, fetched.token, fetched.problem);
    });
  });
}

void DemoRuns::begin(int number, Flow flow, const std::string& token, const std::string& problem) {
  // Without a token the kit could only call it invalid.
  const auto& texts = startScreen_.texts();
  if (token.empty())
    return finish(number, flow, "", false, texts("outcome.not_started", {{"reason", problem}}));
  const auto finished = [weak = weak_from_this(), number, flow, token](bool complete,
                                                                       std::string text) {
    platform::mainQueue()->async([weak, number, flow, token, complete, text] {
      if (const auto runs = weak.lock()) runs->finish(number, flow, token, complete, text);
    });
  };
  // The words are the demo's; the names in them are the kit's.
  auto callbacks = std::make_shared<portica::Callbacks>(
      [finished,
       complete = texts("outcome.complete")](const portica::Callbacks::CaptureResults& results) {
        std::string keys;
        for (const auto& [key, result] : results) keys += (keys.empty() ? "" : ", ") + key;
        finished(true, complete + (keys.empty() ? std::string() : " (" + keys + ")"));
      },
      [finished, word = texts("outcome.error")](const portica::IdvError& error) {
        finished(false, word + " " + std::string(portica::caseName(error.type())) + ": " +
                            error.message());
      },
      [finished, exited = texts("outcome.exited")](portica::UserAction action) {
        finished(false, exited + " (" + std::string(portica::value(action)) + ")");
      });
  startKit_(flowParameters(flow, token), std::move(callbacks), *startScreen_.controller());
}

void DemoRuns::finish(int number, Flow flow, const std::string& token, bool complete,
                      std::string text) {
  // For the service's record; nothing waits for its answer.
  if (complete) {
    requests_.async([url = service_ + "/demo/events", token] {
      post(url, {{"event", "onComplete"}}, token);
    });
  }
  running_ = false;
  startScreen_.setOutcome(line(number, flow, text));
  outcome_ = Outcome{flow, complete, std::move(text)};
}

}  // namespace demo
