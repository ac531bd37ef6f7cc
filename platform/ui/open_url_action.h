#pragma once
// Opening a URL: what a tapped link does. The default opens http and https
// URLs with the desktop's default handler (through GIO, no shell) and refuses
// every other scheme; a view subtree may install its own action.

#include <functional>
#include <string>

namespace platform::ui {

class OpenURLAction {
 public:
  enum class Result { handled, discarded, systemAction };

  explicit OpenURLAction(std::function<Result(const std::string& url)> handler)
      : handler_(std::move(handler)) {}
  // The desktop's default handler, http and https only.
  static OpenURLAction system();

  Result operator()(const std::string& url) const { return handler_(url); }

 private:
  std::function<Result(const std::string& url)> handler_;
};

// What the system action launches with, for tests: returns the previous
// launcher. The launcher returns whether the desktop took the URL.
std::function<bool(const std::string& url)> setURLLauncher(
    std::function<bool(const std::string& url)> launcher);

}  // namespace platform::ui
