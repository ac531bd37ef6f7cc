/*
 * Keeps a window's root controller, insets and key status. A new root's view is added and pinned
 * to the window's edges after the old one's is removed. Key status is a flag on each window, so
 * makeKey clears it on the application's listed windows before setting its own.
 */
#include "platform/ui/controllers/window.h"

#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/view_controller.h"

namespace platform::ui::controllers {
namespace {

Rect screenFrame(const Screen& screen) {
  const auto size = screen.bounds();
  return {0, 0, size.width, size.height};
}

}  // namespace

// The base is built first, so it reads the screen before the pointer is moved from.
Window::Window(std::shared_ptr<Screen> screen)
    : View(screenFrame(*(screen ? screen : Screen::main()))),
      screen_(screen ? std::move(screen) : Screen::main()) {}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == root_) return;
  if (root_ && root_->isViewLoaded()) root_->view()->removeFromSuperview();
  root_ = std::move(controller);
  if (!root_) return;
  const auto& view = root_->view();
  addSubview(view);
  view->pinToSuperviewEdges();
}

void Window::setSafeAreaInsets(EdgeInsets insets) {
  insets_ = insets;
  setNeedsLayout();
}

void Window::makeKeyAndVisible() {
  // The window must already be owned by a shared_ptr here, so this cannot run during construction.
  auto self = std::static_pointer_cast<Window>(shared_from_this());
  Application::shared().addWindow(self);
  makeKey();
}

void Window::makeKey() {
  for (const auto& window : Application::shared().windows()) window->key_ = false;
  key_ = true;
}

void Window::resignKey() {
  key_ = false;
}

void Window::updateTraits() {
  if (root_) root_->updateTraits();
}

}  // namespace platform::ui::controllers
