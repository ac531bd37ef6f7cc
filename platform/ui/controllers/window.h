#pragma once
// A window: the top of a view hierarchy, the size of its screen, with the
// safe-area insets the desktop gives it and one root controller whose view
// fills it. Views entering a window appear; the desktop window of a later
// layer shows it and feeds it input. At most one window of the application
// is key, the one that takes keyboard input: the desktop window while it has
// the focus.

#include <memory>
#include <vector>

#include "platform/device/screen.h"
#include "platform/ui/controllers/view.h"

namespace platform::ui {
struct WindowInputState;
struct WindowElementKey;
struct KeyboardFocusState;
}  // namespace platform::ui

namespace platform::ui::controllers {

class Window : public View {
 public:
  explicit Window(std::shared_ptr<Screen> screen = Screen::main());

  const std::shared_ptr<Screen>& screen() const { return screen_; }

  const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
  // The old root's view leaves the window; the new one's fills it.
  void setRootViewController(std::shared_ptr<ViewController> controller);

  EdgeInsets safeAreaInsets() const override { return insets_; }
  void setSafeAreaInsets(EdgeInsets insets);

  // Becomes one of the application's windows (once) and its key window.
  void makeKeyAndVisible();
  // Becomes the key window (the key window before it stops being key).
  void makeKey();
  // Stops being the key window, which leaves the application without one.
  void resignKey();
  bool isKeyWindow() const { return key_; }

  // The desktop's style changed: controllers that follow it hear of it.
  void updateTraits();

  std::shared_ptr<Responder> nextResponder() const override { return nullptr; }

  // What the input dispatch keeps between events (the touch in progress).
  std::shared_ptr<WindowInputState>& inputState() { return inputState_; }
  // The element the keyboard focused (input/window_elements.h); none
  // until the keyboard moves it or a screen that appeared takes it.
  std::shared_ptr<const WindowElementKey>& keyboardFocus() { return keyboardFocus_; }
  // Where the focus stood when it moved on from under something that came
  // over it (an alert, a presentation), the latest last: once that goes,
  // the focus is back there.
  std::vector<std::shared_ptr<const WindowElementKey>>& coveredKeyboardFocus() {
    return coveredKeyboardFocus_;
  }
  // The screens the focus layer saw at its last look (which of them
  // appeared since) and whether the focus shows its ring.
  std::shared_ptr<KeyboardFocusState>& keyboardFocusState() { return keyboardFocusState_; }

 private:
  std::shared_ptr<Screen> screen_;
  std::shared_ptr<ViewController> root_;
  EdgeInsets insets_;
  bool key_ = false;
  std::shared_ptr<WindowInputState> inputState_;
  std::shared_ptr<const WindowElementKey> keyboardFocus_;
  std::vector<std::shared_ptr<const WindowElementKey>> coveredKeyboardFocus_;
  std::shared_ptr<KeyboardFocusState> keyboardFocusState_;
};

}  // namespace platform::ui::controllers
