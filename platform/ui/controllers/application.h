#pragma once
// The application as the controllers see it: its connected scenes, the main
// screen, the platform version its callers compare against, and the clock
// and text measurer that controllers, their animations and hosted trees use.
// Main thread only.

#include <memory>
#include <vector>

#include "platform/device/screen.h"
#include "platform/ui/clock.h"
#include "platform/ui/text/text_measurer.h"

namespace platform::ui::controllers {

enum class InterfaceOrientation {
  unknown,
  portrait,
  portraitUpsideDown,
  landscapeLeft,
  landscapeRight
};

enum class SceneActivationState { unattached, foregroundActive, foregroundInactive, background };

class Scene {
 public:
  virtual ~Scene() = default;

  SceneActivationState activationState() const { return activationState_; }
  void setActivationState(SceneActivationState state) { activationState_ = state; }

 private:
  SceneActivationState activationState_ = SceneActivationState::unattached;
};

// A scene that shows windows on a screen.
class WindowScene : public Scene {
 public:
  explicit WindowScene(std::shared_ptr<Screen> screen = Screen::main())
      : screen_(std::move(screen)) {}

  InterfaceOrientation interfaceOrientation() const { return orientation_; }
  void setInterfaceOrientation(InterfaceOrientation orientation) { orientation_ = orientation; }
  const std::shared_ptr<Screen>& screen() const { return screen_; }

 private:
  InterfaceOrientation orientation_ = InterfaceOrientation::portrait;
  std::shared_ptr<Screen> screen_;
};

class Window;

class Application {
 public:
  static Application& shared();

  // Its windows, in the order they were added, each once.
  const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
  void addWindow(std::shared_ptr<Window> window);
  // A key window that goes leaves the application without one.
  void removeWindow(const std::shared_ptr<Window>& window);
  // The first key window of windows(); null when none is key.
  std::shared_ptr<Window> keyWindow() const;

  // In the order they connected.
  const std::vector<std::shared_ptr<Scene>>& connectedScenes() const { return scenes_; }
  void connect(std::shared_ptr<Scene> scene);
  void disconnect(const std::shared_ptr<Scene>& scene);

  const std::shared_ptr<Screen>& mainScreen() const { return Screen::main(); }

  // The major version of the platform for callers that take one path or
  // another by version; this layer behaves as the newest, 18.
  int platformVersion() const { return platformVersion_; }
  void setPlatformVersion(int version) { platformVersion_ = version; }

  // Animations and transitions end on this clock (the main loop's wall time
  // until a test sets a virtual one). Both setters return what they replace.
  const std::shared_ptr<Clock>& clock() const { return clock_; }
  std::shared_ptr<Clock> setClock(std::shared_ptr<Clock> clock);
  // What hosted trees and text views measure with (Pango, keeping what it
  // measured, until set).
  const std::shared_ptr<const TextMeasurer>& textMeasurer() const;
  std::shared_ptr<const TextMeasurer> setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

 private:
  Application();

  std::vector<std::shared_ptr<Scene>> scenes_;
  std::vector<std::shared_ptr<Window>> windows_;
  int platformVersion_ = 18;
  std::shared_ptr<Clock> clock_;
  mutable std::shared_ptr<const TextMeasurer> measurer_;
};

}  // namespace platform::ui::controllers
