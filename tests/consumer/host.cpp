// A host application: one document step in a window, the outcome printed.
#include <iostream>
#include <optional>

#include "entry/umbrix.h"
#include "platform/dispatch/main_queue.h"
#include "platform/window/desktop_window.h"
#include "public-api/classic_parameters.h"
#include "public-api/document.h"

namespace ui = platform::ui::controllers;

int main(int argc, char** argv) {
  // Stays empty until a callback has reported an outcome, which tells a finished run from a window
  // closed early.
  std::optional<int> status;
  // The callbacks come on the kit's thread; the window belongs to the main one.
  const auto finish = [&status](std::string outcome, int code) {
    // Captures copies of outcome and code, since finish has returned by the time this block runs;
    // status is a reference into main.
    platform::mainQueue()->async([&status, outcome, code] {
      std::cout << outcome << std::endl;
      status = code;
      platform::window::quitApplication();
    });
  };
  // Only completion exits with 0. A user who denies consent, for example, prints "onUserExit:
  // ConsentDenied" and the program exits with 1.
  const auto callbacks = std::make_shared<portica::Callbacks>(
      [=](const auto& results) { finish("onComplete: " + std::to_string(results.size()), 0); },
      [=](const portica::IdvError& error) { finish("onError: " + error.message(), 1); },
      [=](portica::UserAction action) {
        finish("onUserExit: " + std::string(portica::value(action)), 1);
      });
  const portica::Document::Options options{portica::NFCPolicy::disabled, std::nullopt};
  const auto parameters = std::make_shared<portica::ClassicParameters>(
      argc > 1 ? argv[1] : "",  // the SDK token from your backend
      std::vector<std::shared_ptr<const portica::Step>>{
          std::make_shared<portica::Document>(std::nullopt, options)},
      portica::Configuration{});

  auto window = std::make_shared<ui::Window>();
  // Has to come before the run starts, because the start call below dereferences the window's root
  // controller to present on it.
  window->setRootViewController(std::make_shared<ui::ViewController>());
  platform::window::runApplication([&] {
    platform::window::DesktopWindow::open(window, {"My application"});
    umbrix::Umbrix(parameters, callbacks)
        .start(*window->rootViewController(), ui::ModalPresentationStyle::fullScreen, true);
  });
  // No callback set a status, so the exit code falls back to 1.
  if (!status) std::cout << "the window was closed before the run ended" << std::endl;
  return status.value_or(1);
}
