/*
 * Keeps the scenes and windows of the process, and the clock and text measurer shared by its
 * controllers. Both lists refuse null and duplicates and keep the order of adding. Setting null
 * brings back a default: the clock's at once, the measurer's when it is next asked for.
 */
#include "platform/ui/controllers/application.h"

#include <algorithm>

#include "platform/ui/controllers/window.h"
#include "platform/ui/text/caching_text_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"

namespace platform::ui::controllers {

Application& Application::shared() {
  // Never deleted, so it is still there for static objects destroyed at exit.
  static auto* application = new Application();
  return *application;
}

Application::Application() : clock_(mainLoopClock()) {}

void Application::connect(std::shared_ptr<Scene> scene) {
  if (!scene || std::find(scenes_.begin(), scenes_.end(), scene) != scenes_.end()) return;
  scenes_.push_back(std::move(scene));
}

void Application::disconnect(const std::shared_ptr<Scene>& scene) {
  std::erase(scenes_, scene);
}

void Application::addWindow(std::shared_ptr<Window> window) {
  if (!window || std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return;
  windows_.push_back(std::move(window));
}

void Application::removeWindow(const std::shared_ptr<Window>& window) {
  if (!window) return;
  // Comes before the erase, and runs also for a window that was never added.
  window->resignKey();
  std::erase(windows_, window);
}

std::shared_ptr<Window> Application::keyWindow() const {
  const auto key = std::find_if(windows_.begin(), windows_.end(),
                                [](const auto& window) { return window->isKeyWindow(); });
  return key == windows_.end() ? nullptr : *key;
}

std::shared_ptr<Clock> Application::setClock(std::shared_ptr<Clock> clock) {
  auto previous = std::move(clock_);
  clock_ = clock ? std::move(clock) : mainLoopClock();
  return previous;
}

const std::shared_ptr<const TextMeasurer>& Application::textMeasurer() const {
  // Made on first use: Pango starts only when something measures.
  if (!measurer_) {
    measurer_ = std::make_shared<CachingTextMeasurer>(std::make_shared<PangoTextMeasurer>());
  }
  return measurer_;
}

std::shared_ptr<const TextMeasurer> Application::setTextMeasurer(
    std::shared_ptr<const TextMeasurer> measurer) {
  // Null when nothing has asked for a measurer yet; handing that null back later restores the
  // default made on first use.
  auto previous = std::move(measurer_);
  measurer_ = std::move(measurer);
  return previous;
}

}  // namespace platform::ui::controllers
