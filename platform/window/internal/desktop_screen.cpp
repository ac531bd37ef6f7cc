#include "platform/window/internal/desktop_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/notifications/application_notifications.h"
#include "platform/notifications/notification_center.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/window_elements.h"
#include "platform/window/internal/application_host.h"
#include "platform/window/internal/event_time.h"
#include "platform/window/internal/screen_overlay.h"
#include "platform/window/internal/window_probe.h"

namespace platform::window::detail {
namespace {

using ui::controllers::Application;

// A wheel's notch in points.
constexpr double wheelStep = 40;

std::function<void(const DeliveredInput&)>& inputObserver() {
  static std::function<void(const DeliveredInput&)> observer;
  return observer;
}

void delivered(const DeliveredInput& input) {
  if (auto& observer = inputObserver()) observer(input);
}

std::chrono::nanoseconds eventTime() {
  return Application::shared().clock()->now();
}

void onDragBegin(GtkGestureDrag*, double x, double y, gpointer data) {
  auto* self = static_cast<DesktopScreen*>(data);
  // Keys come back to the screen from a page clicked before.
  gtk_widget_grab_focus(self->area());
  self->pointerEvent(ui::PointerPhase::down, {x, y}, self->pressCount());
}

void onDragUpdate(GtkGestureDrag* gesture, double dx, double dy, gpointer data) {
  double x = 0;
  double y = 0;
  gtk_gesture_drag_get_start_point(gesture, &x, &y);
  static_cast<DesktopScreen*>(data)->pointerEvent(ui::PointerPhase::move, {x + dx, y + dy});
}

void onDragEnd(GtkGestureDrag* gesture, double dx, double dy, gpointer data) {
  double x = 0;
  double y = 0;
  gtk_gesture_drag_get_start_point(gesture, &x, &y);
  static_cast<DesktopScreen*>(data)->pointerEvent(ui::PointerPhase::up, {x + dx, y + dy});
}

gboolean onScroll(GtkEventControllerScroll* controller, double dx, double dy, gpointer data) {
  const double step =
      gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_WHEEL ? wheelStep : 1;
  static_cast<DesktopScreen*>(data)->scrollEvent(dx * step, dy * step);
  return TRUE;
}

void onCommit(GtkIMContext*, const char* text, gpointer data) {
  static_cast<DesktopScreen*>(data)->textEvent({ui::TextInputKind::insert, text});
}

// Keys the input method did not take that edit the focused text.
gboolean onKeyPressed(GtkEventControllerKey*, guint key, guint, GdkModifierType modifiers,
                      gpointer data) {
  auto* self = static_cast<DesktopScreen*>(data);
  if (auto edit = textEditingKey(key, modifiers)) return self->textEvent(*edit) ? TRUE : FALSE;
  switch (key) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return self->textEvent({ui::TextInputKind::commit, {}}) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

// Every key, press and motion on its way to the screen's widgets, a page
// included.
gboolean onInputOnItsWay(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
  return static_cast<DesktopScreen*>(data)->inputOnItsWay(event) ? FALSE : TRUE;
}

gboolean onFocusKey(GtkWidget*, GVariant* key, gpointer data) {
  return static_cast<DesktopScreen*>(data)->focusKey(
             static_cast<FocusKey>(g_variant_get_int32(key)))
             ? TRUE
             : FALSE;
}

void onResize(GtkDrawingArea*, int width, int height, gpointer data) {
  static_cast<DesktopScreen*>(data)->resized(width, height);
}

void onScaleChanged(GObject* area, GParamSpec*, gpointer data) {
  static_cast<DesktopScreen*>(data)->resized(gtk_widget_get_width(GTK_WIDGET(area)),
                                             gtk_widget_get_height(GTK_WIDGET(area)));
}

}  // namespace

void setInputObserver(std::function<void(const DeliveredInput&)> observer) {
  inputObserver() = std::move(observer);
}

void setDoubleClickTime(int milliseconds) {
  GtkSettings* settings = gtk_settings_get_default();
  if (milliseconds < 0) {
    gtk_settings_reset_property(settings, "gtk-double-click-time");
  } else {
    g_object_set(settings, "gtk-double-click-time", milliseconds, nullptr);
  }
}

DesktopScreen::DesktopScreen(std::shared_ptr<ui::controllers::Window> window)
    : window_(std::move(window)),
      scene_(std::make_shared<ui::controllers::WindowScene>(window_->screen())),
      area_(
          window_, [](ui::ScreenMark mark) { Host::shared().redrawAll(mark); },
          [this] { placePages(); }) {
  overlay_ = GTK_WIDGET(g_object_ref_sink(newScreenOverlay()));
  gtk_overlay_set_child(GTK_OVERLAY(overlay_), area());
  g_signal_connect(area(), "resize", G_CALLBACK(onResize), this);
  g_signal_connect(area(), "notify::scale-factor", G_CALLBACK(onScaleChanged), this);
  g_signal_connect(overlay_, "get-child-position", G_CALLBACK(WebViewPlacements::childPosition),
                   &placements_);
  connectInput();
  Host::shared().add(*this);
  area_.wake();

  // A desktop window has no notch or home indicator to keep clear of.
  window_->setSafeAreaInsets({});
  auto& model = Application::shared();
  model.addWindow(window_);
  model.connect(scene_);
}

DesktopScreen::~DesktopScreen() {
  close();
  setChainFocus(overlay_, {});
  g_signal_handlers_disconnect_by_data(overlay_, this);
  if (hostsKeys_ != nullptr) {
    if (GtkWidget* host = gtk_event_controller_get_widget(hostsKeys_))
      gtk_widget_remove_controller(host, hostsKeys_);
    g_signal_handlers_disconnect_by_data(hostsKeys_, this);
    g_object_unref(hostsKeys_);
  }
  g_signal_handlers_disconnect_by_data(area(), this);
  g_signal_handlers_disconnect_by_data(overlay_, &placements_);
  gtk_widget_remove_controller(overlay_, pageInput_);
  if (inputMethod_ != nullptr) g_object_unref(inputMethod_);
  if (ownsWidget_) g_object_unref(overlay_);
}

GtkWidget* DesktopScreen::handOver(std::unique_ptr<DesktopScreen> screen) {
  GtkWidget* widget = screen->overlay_;
  // Keys while the screen has the toolkit's focus; the key window with it.
  screen->connectKeys(widget);
  GtkEventController* focus = gtk_event_controller_focus_new();
  void (*entered)(GtkEventControllerFocus*, gpointer) = [](GtkEventControllerFocus*,
                                                           gpointer data) {
    static_cast<DesktopScreen*>(data)->focusChanged(true);
  };
  void (*left)(GtkEventControllerFocus*, gpointer) = [](GtkEventControllerFocus*, gpointer data) {
    static_cast<DesktopScreen*>(data)->focusChanged(false);
  };
  g_signal_connect(focus, "enter", G_CALLBACK(entered), screen.get());
  g_signal_connect(focus, "leave", G_CALLBACK(left), screen.get());
  gtk_widget_add_controller(widget, focus);
  void (*destroyed)(GtkWidget*, gpointer) = [](GtkWidget*, gpointer data) {
    delete static_cast<DesktopScreen*>(data);
  };
  g_signal_connect(widget, "destroy", G_CALLBACK(destroyed), screen.get());
  setChainFocus(widget, [self = screen.get()](GtkDirectionType direction) {
    return self->focusInHostsChain(direction);
  });
  void (*rooted)(GObject*, GParamSpec*, gpointer) = [](GObject*, GParamSpec*, gpointer data) {
    static_cast<DesktopScreen*>(data)->watchHostsKeys();
  };
  g_signal_connect(widget, "notify::root", G_CALLBACK(rooted), screen.get());
  screen->ownsWidget_ = false;
  screen.release();
  g_object_force_floating(G_OBJECT(widget));
  return widget;
}

void DesktopScreen::close() {
  if (pageFocusStep_ != 0) g_source_remove(std::exchange(pageFocusStep_, 0));
  restingPointer_.cancel();
  stopWatchingPaints();
  if (!open_) return;
  // A run shown here ends while the screen is still whole.
  NotificationCenter::defaultCenter()->post(ApplicationNotifications::windowWillClose, {},
                                            window_.get());
  open_ = false;
  if (window_->isKeyWindow()) window_->resignKey();
  area_.stop();
  placements_.clear();
  Host::shared().remove(*this);
  auto& model = Application::shared();
  model.removeWindow(window_);
  model.disconnect(scene_);
}

void DesktopScreen::resized(int width, int height) {
  if (!open_) return;
  const double scale = gtk_widget_get_scale_factor(area());
  const ui::Size size{static_cast<double>(std::max(width, 0)),
                      static_cast<double>(std::max(height, 0))};
  if (const auto& screen = window_->screen()) screen->setBounds({size.width, size.height}, scale);
  window_->setFrame({0, 0, size.width, size.height});
  window_->setNeedsLayout();
  scene_->setInterfaceOrientation(size.width > size.height
                                      ? ui::controllers::InterfaceOrientation::landscapeRight
                                      : ui::controllers::InterfaceOrientation::portrait);
  ui::setNeedsDisplay();
  redraw(ui::ScreenMark::whole);
}

void DesktopScreen::placePages() {
  if (!open_) return;
  const auto changes = placements_.update(*window_, GTK_OVERLAY(overlay_));
  watchPaints();
  if (changes.moved) restingPointer_.underItChanged(overlay_);
  if (!ownsWidget_) takeKeyboardForANewScreen();
  if (changes.appeared) pageAppeared();
}

// In a host's window a screen that appears (the first, one presented over
// it) takes the keyboard from the host's widgets, as in a window of the
// kit's own; a page on the screen keeps it.
void DesktopScreen::takeKeyboardForANewScreen() {
  auto shown = window_->rootViewController();
  while (shown && shown->presentedViewController()) shown = shown->presentedViewController();
  if (!shown || shown == shownScreen_.lock()) return;
  shownScreen_ = shown;
  GtkWidget* focus = toolkitFocus();
  if (focus == nullptr || !gtk_widget_is_ancestor(focus, overlay_)) gtk_widget_grab_focus(area());
}

// As a screen that appears gives its first control the keyboard; unless
// the keyboard is elsewhere: on an element of the kit's, or on a host's
// widget beside the screen.
void DesktopScreen::pageAppeared() {
  GtkRoot* root = gtk_widget_get_root(overlay_);
  if (root == nullptr) return;
  GtkWidget* focus = gtk_root_get_focus(root);
  if (focus != nullptr && focus != overlay_ && !gtk_widget_is_ancestor(focus, overlay_)) return;
  if (ui::keyboardFocusedElement(*window_)) return;
  placements_.focusShownPageAsItShows(ui::keyboardFocusShows(*window_));
}

void DesktopScreen::styleChanged(UserInterfaceStyle style) {
  if (!open_) return;
  if (const auto& screen = window_->screen()) screen->setUserInterfaceStyle(style);
  window_->updateTraits();
  redraw(ui::ScreenMark::whole);
}

void DesktopScreen::focusChanged(bool focused) {
  if (!open_) return;
  if (focused) {
    window_->makeKey();
    gtk_im_context_focus_in(inputMethod_);
  } else {
    window_->resignKey();
    gtk_im_context_focus_out(inputMethod_);
  }
}

void DesktopScreen::pointerEvent(ui::PointerPhase phase, ui::Point location, int pressCount) {
  if (!open_) return;
  window_->layoutIfNeeded();
  pointer_ = location;
  const ui::PointerEvent event{phase, location, eventTime(), pressCount};
  ui::sendPointerEvent(*window_, event);
  delivered(event);
}

void DesktopScreen::click(ui::Point location) {
  pointerEvent(ui::PointerPhase::down, location);
  pointerEvent(ui::PointerPhase::up, location);
}

void DesktopScreen::scrollEvent(double dx, double dy) {
  if (!open_) return;
  window_->layoutIfNeeded();
  const ui::ScrollEvent event{pointer_, dx, dy, eventTime()};
  ui::sendScrollEvent(*window_, event);
  delivered(event);
}

bool DesktopScreen::textEvent(const ui::TextInputEvent& event) {
  if (!open_) return false;
  window_->layoutIfNeeded();
  const bool taken = ui::sendTextInputEvent(*window_, event);
  delivered(event);
  return taken;
}

// Only while the screen has the desktop's focus: a page keeps its own keys.
bool DesktopScreen::focusKey(FocusKey key) {
  if (!open_) return false;
  // The engine hands back the Tab with which a page gave the focus away:
  // the focus moves on once, whichever of the two comes first.
  if (pageTab_ && pageTab_->out &&
      gtk_event_controller_get_current_event(focusKeys_) == pageTab_->event.get()) {
    movePastPage();
    return true;
  }
  GtkWidget* focus = toolkitFocus();
  if (focus != nullptr && focus != area()) return false;
  pageTab_.reset();
  window_->layoutIfNeeded();
  switch (key) {
    case FocusKey::next:
    case FocusKey::previous: {
      const auto move = key == FocusKey::next ? ui::FocusMove::next : ui::FocusMove::previous;
      GtkWidget* page = placements_.shownPage();
      // In the kit's own window the keyboard goes round; in a host's, the
      // kit's elements and its page are stops of the window's focus chain.
      if (page == nullptr && !inHost()) return ui::moveKeyboardFocus(*window_, move);
      if (ui::moveKeyboardFocus(*window_, move, ui::FocusEnds::leave)) return true;
      if (page == nullptr || (inHost() && move == ui::FocusMove::previous)) {
        moveOnInHost(move);
        return true;
      }
      // As in a browser: past the kit's last element (or before its first)
      // the keyboard goes into the page. The engine enters a page at the
      // page itself; going back, the same Shift+Tab goes on from there to
      // the page's last element.
      gtk_widget_grab_focus(page);
      if (move == ui::FocusMove::previous) {
        gdk_display_put_event(gtk_widget_get_display(page),
                              gtk_event_controller_get_current_event(focusKeys_));
      }
      return true;
    }
    case FocusKey::activate:
      // In a text field Space types and Return ends editing.
      return !ui::hasKeyboardFocus(*window_) && ui::activateKeyboardFocus(*window_);
    case FocusKey::escape:
      return ui::escapeWithKeyboard(*window_);
  }
  return false;
}

bool DesktopScreen::inputOnItsWay(GdkEvent* event) {
  restingPointer_.note(event);
  switch (gdk_event_get_event_type(event)) {
    case GDK_KEY_PRESS: {
      // Shift alone, before Shift+Tab or after it, changes nothing; nor
      // does the engine handing back the page's Tab.
      if (gdk_key_event_is_modifier(event)) return true;
      if (pageTab_ && event == pageTab_->event.get()) return true;
      if (!keyedWhereSeen(event)) return false;
      const guint key = gdk_key_event_get_keyval(event);
      const bool shift = (gdk_event_get_modifier_state(event) & GDK_SHIFT_MASK) != 0;
      if (key == GDK_KEY_ISO_Left_Tab || key == GDK_KEY_Tab || key == GDK_KEY_KP_Tab) {
        const bool back = key == GDK_KEY_ISO_Left_Tab || shift;
        pageTab_ = PageTab{back ? ui::FocusMove::previous : ui::FocusMove::next,
                           {gdk_event_ref(event), gdk_event_unref}};
      } else {
        pageTab_.reset();
      }
      return true;
    }
    case GDK_BUTTON_PRESS:
      pageTab_.reset();
      return pressOnItsWay(event);
    case GDK_KEY_RELEASE:
      if (keptKey_ != gdk_key_event_get_keycode(event)) return true;
      keptKey_.reset();
      return false;
    case GDK_BUTTON_RELEASE:
      if (keptButton_ != gdk_button_event_get_button(event)) return true;
      keptButton_.reset();
      return false;
    case GDK_TOUCH_BEGIN:
      pageTab_.reset();
      pressRun_.reset();
      return true;
    default:
      return true;
  }
}

bool DesktopScreen::pressOnItsWay(GdkEvent* event) {
  const guint button = gdk_button_event_get_button(event);
  // When the hand pressed, not when the main loop got to it: an action of
  // the first press that holds the loop longer than the double-click time
  // leaves the second waiting.
  const EventTime time = eventTime(event);
  double x = 0;
  double y = 0;
  gdk_event_get_position(event, &x, &y);
  int doubleClickTime = 0;
  int doubleClickDistance = 0;
  g_object_get(gtk_widget_get_settings(overlay_), "gtk-double-click-time", &doubleClickTime,
               "gtk-double-click-distance", &doubleClickDistance, nullptr);
  GtkWidget* target = pressTarget(event);
  // As the toolkit counts a click's presses.
  const gint64 apart = pressRun_ ? microsecondsBetween(pressRun_->time, time) : 0;
  const bool repeats = pressRun_ && pressRun_->button == button && apart >= 0 &&
                       apart < gint64{doubleClickTime} * 1000 &&
                       std::abs(x - pressRun_->x) <= doubleClickDistance &&
                       std::abs(y - pressRun_->y) <= doubleClickDistance;
  if (!repeats) {
    std::shared_ptr<GWeakRef> held;
    if (target != nullptr) {
      held.reset(new GWeakRef, [](GWeakRef* weak) {
        g_weak_ref_clear(weak);
        delete weak;
      });
      g_weak_ref_init(held.get(), target);
    }
    pressRun_ = PressRun{button, time, x, y, 1, std::move(held)};
  } else {
    pressRun_->time = time;
    ++pressRun_->count;
  }
  // The screen decides what its own presses act on; a page that came up
  // under the double click, or the screen after a page, did not see it
  // begin and gets none of it. Nor does a page take a press made before
  // it showed: the engine has its controls before the person sees them.
  if ((pressRun_->count == 1 || landsWhereItBegan(target)) &&
      placements_.seenBefore(target, monotonicTime(time))) {
    return true;
  }
  keptButton_ = button;
  return false;
}

GtkWidget* DesktopScreen::toolkitFocus() const {
  GtkRoot* root = gtk_widget_get_root(overlay_);
  return root != nullptr ? gtk_root_get_focus(root) : nullptr;
}

bool DesktopScreen::isOnPage(GtkWidget* focus, GtkWidget* page) {
  return page != nullptr && focus != nullptr &&
         (focus == page || gtk_widget_is_ancestor(focus, page));
}

bool DesktopScreen::keyedWhereSeen(GdkEvent* event) {
  GtkWidget* focus = toolkitFocus();
  if (placements_.seenBefore(focus, monotonicTime(eventTime(event)))) return true;
  keptKey_ = gdk_key_event_get_keycode(event);
  return false;
}

void DesktopScreen::watchPaints() {
  if (paintClock_ != nullptr) return;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(overlay_);
  if (clock == nullptr) return;
  paintClock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
  void (*painted)(GdkFrameClock*, gpointer) = [](GdkFrameClock*, gpointer data) {
    static_cast<DesktopScreen*>(data)->placements_.painted(g_get_monotonic_time());
  };
  paintSignal_ = g_signal_connect(paintClock_, "after-paint", G_CALLBACK(painted), this);
}

void DesktopScreen::stopWatchingPaints() {
  if (paintClock_ == nullptr) return;
  g_signal_handler_disconnect(paintClock_, std::exchange(paintSignal_, 0));
  g_object_unref(std::exchange(paintClock_, nullptr));
}

bool DesktopScreen::landsWhereItBegan(GtkWidget* target) const {
  if (!pressRun_->target) return target == nullptr;
  gpointer first = g_weak_ref_get(pressRun_->target.get());
  const bool same = first != nullptr && first == target;
  if (first != nullptr) g_object_unref(first);
  return same;
}

GtkWidget* DesktopScreen::pressTarget(GdkEvent* event) const {
  GtkNative* native = gtk_widget_get_native(overlay_);
  if (native == nullptr) return nullptr;
  double x = 0;
  double y = 0;
  gdk_event_get_position(event, &x, &y);
  double dx = 0;
  double dy = 0;
  gtk_native_get_surface_transform(native, &dx, &dy);
  const graphene_point_t inNative =
      GRAPHENE_POINT_INIT(static_cast<float>(x - dx), static_cast<float>(y - dy));
  graphene_point_t inOverlay;
  if (!gtk_widget_compute_point(GTK_WIDGET(native), overlay_, &inNative, &inOverlay))
    return nullptr;
  GtkWidget* picked = gtk_widget_pick(overlay_, inOverlay.x, inOverlay.y, GTK_PICK_DEFAULT);
  while (picked != nullptr && gtk_widget_get_parent(picked) != overlay_)
    picked = gtk_widget_get_parent(picked);
  return picked;
}

void DesktopScreen::pageLostFocus(GtkWidget* page) {
  if (!open_ || !pageTab_ || pageTab_->out || placements_.shownPage() != page) return;
  GtkRoot* root = gtk_widget_get_root(page);
  if (root == nullptr || (GTK_IS_WINDOW(root) && !gtk_window_is_active(GTK_WINDOW(root)))) {
    return;
  }
  pageTab_->out = true;
  // Once the toolkit has settled where the engine put the focus: a widget
  // of the engine's own inside the page, which shows nothing and keeps
  // every key, or the window's first widget. A host's widget beside the
  // screen keeps it.
  afterwards(G_PRIORITY_HIGH, [this, page] {
    if (placements_.shownPage() != page) return;
    GtkWidget* focus = toolkitFocus();
    if (focus == nullptr || focus == area() ||
        (focus != page && gtk_widget_is_ancestor(focus, page))) {
      movePastPage();
    }
  });
}

void DesktopScreen::movePastPage() {
  if (!pageTab_ || std::exchange(pageTab_->moved, true)) return;
  const auto move = pageTab_->move;
  gtk_widget_grab_focus(area());
  ui::leaveKeyboardFocus(*window_);
  window_->layoutIfNeeded();
  // In a host's window the page is the kit's last stop: on to the host's
  // next widget.
  if (inHost() && move == ui::FocusMove::next) {
    moveOnInHost(move);
    return;
  }
  // From no focus: the kit's first element, or its last going back.
  if (ui::moveKeyboardFocus(*window_, move)) return;
  if (inHost()) {
    moveOnInHost(move);
    return;
  }
  // Nothing of the kit's takes the focus: round into the page again at
  // once (an idle wait for the engine to tell the page of the loss first
  // could last as long as the main loop stays busy).
  afterwards(G_PRIORITY_HIGH, [this] { placements_.focusShownPage(); });
}

void DesktopScreen::moveOnInHost(ui::FocusMove move) {
  GtkRoot* root = gtk_widget_get_root(overlay_);
  if (root == nullptr) return;
  // As a window's Tab does: past its last widget round to its first.
  gtk_widget_child_focus(GTK_WIDGET(root),
                         move == ui::FocusMove::next ? GTK_DIR_TAB_FORWARD : GTK_DIR_TAB_BACKWARD);
  if (gtk_widget_get_focus_child(GTK_WIDGET(root)) == nullptr) gtk_root_set_focus(root, nullptr);
}

bool DesktopScreen::focusInHostsChain(GtkDirectionType direction) {
  if (!open_) return false;
  const auto move =
      direction == GTK_DIR_TAB_BACKWARD ? ui::FocusMove::previous : ui::FocusMove::next;
  GtkWidget* focus = toolkitFocus();
  GtkWidget* page = placements_.shownPage();
  window_->layoutIfNeeded();
  // A Tab on its way past the page (the engine walks the chain with it)
  // moves the focus here, once.
  if (pageTab_) pageTab_->moved = true;
  if (focus != nullptr && gtk_widget_is_ancestor(focus, overlay_)) {
    // From inside on past the screen; but from the page back to the kit's
    // elements before it.
    const bool onPage = isOnPage(focus, page);
    if (move == ui::FocusMove::next || !onPage) return false;
    gtk_widget_grab_focus(area());
    ui::leaveKeyboardFocus(*window_);
    return ui::moveKeyboardFocus(*window_, move);
  }
  // Into the screen: at the kit's first element going forward, at its last
  // stop going back (the page's last element, else the kit's last). With
  // nothing of the kit's to take it, the screen holds the focus itself, as
  // a widget that takes focus does.
  gtk_widget_grab_focus(area());
  ui::leaveKeyboardFocus(*window_);
  if ((page == nullptr || move == ui::FocusMove::next) && ui::moveKeyboardFocus(*window_, move)) {
    return true;
  }
  if (page == nullptr) return true;
  std::shared_ptr<GdkEvent> tab;
  if (GdkEvent* event = move == ui::FocusMove::previous ? tabInHand() : nullptr) {
    tab = {gdk_event_ref(event), gdk_event_unref};
  }
  // Once the toolkit settled: the page may have given the focus away in
  // this very turn, and told of a loss and a return at once the engine
  // tells the page nothing. Going back, the same Shift+Tab goes on from
  // the page itself to its last element.
  afterwards(G_PRIORITY_HIGH, [this, tab] {
    GtkWidget* shown = placements_.shownPage();
    if (shown == nullptr) return;
    if (!tab) {
      placements_.focusShownPage();
      return;
    }
    gtk_widget_grab_focus(shown);
    gdk_display_put_event(gtk_widget_get_display(shown), tab.get());
  });
  return true;
}

void DesktopScreen::watchHostsKeys() {
  if (hostsKeys_ == nullptr) {
    hostsKeys_ = GTK_EVENT_CONTROLLER(g_object_ref(gtk_event_controller_legacy_new()));
    gtk_event_controller_set_propagation_phase(hostsKeys_, GTK_PHASE_CAPTURE);
    gboolean (*heard)(GtkEventControllerLegacy*, GdkEvent*, gpointer) =
        [](GtkEventControllerLegacy*, GdkEvent* event, gpointer data) -> gboolean {
      return static_cast<DesktopScreen*>(data)->pageTabHandedBack(event) ? TRUE : FALSE;
    };
    g_signal_connect(hostsKeys_, "event", G_CALLBACK(heard), this);
  }
  if (GtkWidget* host = gtk_event_controller_get_widget(hostsKeys_))
    gtk_widget_remove_controller(host, hostsKeys_);
  if (GtkRoot* root = gtk_widget_get_root(overlay_))
    gtk_widget_add_controller(GTK_WIDGET(root), hostsKeys_);
}

bool DesktopScreen::pageTabHandedBack(GdkEvent* event) {
  if (!open_ || !pageTab_ || event != pageTab_->event.get()) return false;
  // Before handing it back the engine may have walked the window's chain
  // with it already (through focusInHostsChain), or left the focus inside
  // the page.
  GtkWidget* focus = toolkitFocus();
  GtkWidget* page = placements_.shownPage();
  const bool leftBehind = focus == nullptr || focus == area() || isOnPage(focus, page);
  if (leftBehind) movePastPage();
  pageTab_->moved = true;
  return true;
}

GdkEvent* DesktopScreen::tabInHand() const {
  GdkEvent* event = gtk_event_controller_get_current_event(focusKeys_);
  GtkRoot* root = gtk_widget_get_root(overlay_);
  if (event == nullptr && root != nullptr) {
    // The host's window's own Tab, in the hands of one of its controllers.
    // Watching them costs the toolkit bookkeeping: only while looked at.
    GListModel* controllers = gtk_widget_observe_controllers(GTK_WIDGET(root));
    for (guint i = 0; event == nullptr && i < g_list_model_get_n_items(controllers); ++i) {
      auto* controller = static_cast<GtkEventController*>(g_list_model_get_item(controllers, i));
      event = gtk_event_controller_get_current_event(controller);
      g_object_unref(controller);
    }
    g_object_unref(controllers);
  }
  if (event == nullptr || gdk_event_get_event_type(event) != GDK_KEY_PRESS) return nullptr;
  if (pageTab_ && event == pageTab_->event.get()) return nullptr;
  const guint key = gdk_key_event_get_keyval(event);
  return key == GDK_KEY_Tab || key == GDK_KEY_ISO_Left_Tab || key == GDK_KEY_KP_Tab ? event
                                                                                    : nullptr;
}

void DesktopScreen::afterwards(int priority, std::function<void()> step) {
  if (pageFocusStep_ != 0) g_source_remove(pageFocusStep_);
  struct Step {
    DesktopScreen* screen;
    std::function<void()> run;
  };
  GSourceFunc run = [](gpointer data) -> gboolean {
    auto& step = *static_cast<Step*>(data);
    step.screen->pageFocusStep_ = 0;
    if (step.screen->open_) step.run();
    return G_SOURCE_REMOVE;
  };
  GDestroyNotify done = [](gpointer data) { delete static_cast<Step*>(data); };
  pageFocusStep_ = g_idle_add_full(priority, run, new Step{this, std::move(step)}, done);
}

void DesktopScreen::writeScreenshot(const std::filesystem::path& file) {
  if (!open_) throw std::runtime_error("the window is closed: no screenshot");
  window_->layoutIfNeeded();
  placePages();
  writeWidgetPNG(overlay_, file);
}

void DesktopScreen::connectInput() {
  // Presses, drags and releases of the primary button or a touch.
  GtkGesture* drag = gtk_gesture_drag_new();
  g_signal_connect(drag, "drag-begin", G_CALLBACK(onDragBegin), this);
  g_signal_connect(drag, "drag-update", G_CALLBACK(onDragUpdate), this);
  g_signal_connect(drag, "drag-end", G_CALLBACK(onDragEnd), this);
  void (*cancel)(GtkGesture*, GdkEventSequence*, gpointer) = [](GtkGesture*, GdkEventSequence*,
                                                                gpointer data) {
    auto* self = static_cast<DesktopScreen*>(data);
    self->pointerEvent(ui::PointerPhase::cancel, self->pointer_);
  };
  g_signal_connect(drag, "cancel", G_CALLBACK(cancel), this);
  gtk_widget_add_controller(area(), GTK_EVENT_CONTROLLER(drag));

  // Where the pointer is, for scrolling.
  GtkEventController* motion = gtk_event_controller_motion_new();
  void (*moved)(GtkEventControllerMotion*, double, double,
                gpointer) = [](GtkEventControllerMotion*, double x, double y, gpointer data) {
    static_cast<DesktopScreen*>(data)->pointer_ = {x, y};
  };
  g_signal_connect(motion, "enter", G_CALLBACK(moved), this);
  g_signal_connect(motion, "motion", G_CALLBACK(moved), this);
  gtk_widget_add_controller(area(), motion);

  GtkEventController* scroll =
      gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
  g_signal_connect(scroll, "scroll", G_CALLBACK(onScroll), this);
  gtk_widget_add_controller(area(), scroll);

  // Which way the keys a page gets move its focus, seen before the page;
  // where the pointer rests.
  pageInput_ = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(pageInput_, GTK_PHASE_CAPTURE);
  g_signal_connect(pageInput_, "event", G_CALLBACK(onInputOnItsWay), this);
  gtk_widget_add_controller(overlay_, pageInput_);

  // Keys go through the input method first; its text goes to the focused view.
  inputMethod_ = gtk_im_multicontext_new();
  gtk_im_context_set_client_widget(inputMethod_, area());
  g_signal_connect(inputMethod_, "commit", G_CALLBACK(onCommit), this);
}

void DesktopScreen::connectKeys(GtkWidget* target) {
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_key_set_im_context(GTK_EVENT_CONTROLLER_KEY(keys), inputMethod_);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(onKeyPressed), this);
  gtk_widget_add_controller(target, keys);

  // Focus keys, before the input method (Space would type) and before the
  // toolkit's own Tab, which moves between its widgets.
  GtkEventController* shortcuts = gtk_shortcut_controller_new();
  focusKeys_ = shortcuts;
  gtk_event_controller_set_propagation_phase(shortcuts, GTK_PHASE_CAPTURE);
  const std::pair<const char*, FocusKey> bindings[] = {
      {"Tab|KP_Tab", FocusKey::next},
      {"<Shift>Tab|<Shift>ISO_Left_Tab|<Shift>KP_Tab", FocusKey::previous},
      {"space|Return|KP_Enter", FocusKey::activate},
      {"Escape", FocusKey::escape},
  };
  for (const auto& [trigger, key] : bindings) {
    GtkShortcut* shortcut = gtk_shortcut_new(gtk_shortcut_trigger_parse_string(trigger),
                                             gtk_callback_action_new(onFocusKey, this, nullptr));
    gtk_shortcut_set_arguments(shortcut, g_variant_new_int32(static_cast<gint32>(key)));
    gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(shortcuts), shortcut);
  }
  gtk_widget_add_controller(target, shortcuts);
  textEditing_ = std::make_shared<TextEditingTarget>(
      TextEditingTarget{[this](const ui::TextInputEvent& event) { return textEvent(event); },
                        [this] { return open_ && ui::hasKeyboardFocus(*window_); },
                        [this] { return ui::selectedText(*window_); }});
  gtk_widget_add_controller(target, textEditingShortcuts(textEditing_));
}

}  // namespace platform::window::detail
