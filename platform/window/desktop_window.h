#pragma once
// The kit on a desktop: a GTK window showing a controller hierarchy. One
// drawing area shows what the screen layer's painter paints, repainted on
// the display's frame clock only while something changed or animates; the
// pages of web views placed in the hierarchy show over their views'
// rectangles. Input from the desktop goes into the screen layer's event
// model; the window feeds the application model (screen bounds, orientation,
// activation, the key window) and posts the life-cycle notifications.
// Light and dark follow the desktop (KIT_INTERFACE_STYLE=light|dark forces
// one). Main thread only; the application runs on the main queue's loop.
//
//   platform::window::runApplication([&] {
//     window = platform::window::DesktopWindow::open(controllersWindow);
//   });

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ui/controllers/window.h"
#include "platform/ui/geometry.h"

namespace platform::window {

class DesktopWindow;

namespace detail {
// The content's origin in the toplevel window, in points, for tests
// (window_probe.h).
ui::Point contentOrigin(const DesktopWindow& window);
// Frames the window asked for because something in it animates, for tests
// (window_probe.h).
int animationFrames(const DesktopWindow& window);
}  // namespace detail

struct WindowOptions {
  std::string title = "Verification";
  // The initial size in points.
  int width = 430;
  int height = 860;
};

// No display to open a window on; what() says how to get one (xvfb-run).
class NoDisplayError : public std::runtime_error {
 public:
  NoDisplayError();
};

class DesktopWindow {
 public:
  // Opens a window showing `window` (its root controller set), which
  // becomes one of the application's windows. Throws NoDisplayError.
  static std::shared_ptr<DesktopWindow> open(std::shared_ptr<ui::controllers::Window> window,
                                             WindowOptions options = {});
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  ui::controllers::Window& window() const;
  const std::string& title() const;
  // Until closed, by close() or by the desktop.
  bool isOpen() const;
  // As the desktop's close button: the application terminates with its
  // last window of any kind, a host's own included (the last notification
  // is willTerminate); while another shows, this one closes alone.
  void close();

  // What the window shows, web pages included, as a PNG. Throws
  // std::runtime_error when the window is closed or the file cannot be
  // written.
  void writeScreenshot(const std::filesystem::path& file);

  // Input as if a person gave it, through the same path the desktop's
  // events take: a press and release at a point in window points, and text
  // committed by the input method.
  void click(ui::Point windowPoint);
  void typeText(std::string_view text);

  // Frames painted so far (a frame is painted only when something changed).
  int paintedFrames() const;
  // Whether the window shows everything that changed and nothing animates:
  // a frame was painted and the frame clock sleeps (what a screenshot of a
  // screen at rest waits for).
  bool isIdle() const;

  struct Impl;

 private:
  friend ui::Point detail::contentOrigin(const DesktopWindow& window);
  friend int detail::animationFrames(const DesktopWindow& window);
  explicit DesktopWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Runs the main queue's loop under the desktop until quitApplication() or
// no window of any kind shows (a host's own counts); `activate` runs once
// on the main thread when the application is ready (what it throws comes
// out of runApplication). Returns the exit status. Throws NoDisplayError.
// Windows opened without it show while the caller pumps the main queue
// (tests do).
int runApplication(std::function<void()> activate);
void quitApplication();

}  // namespace platform::window
