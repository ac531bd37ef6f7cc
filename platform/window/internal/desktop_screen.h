#pragma once
// The kit's screen in a GTK widget tree: an overlay over the drawing area
// (screen_area.h) with the pages of web views over their views' rectangles.
// The area's size and scale are the screen's bounds; the desktop's pointer,
// scrolling and keys go into the screen layer's event model. It joins the
// application model (the window and its scene) until it closes. Main thread
// only.

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input_events.h"
#include "platform/window/internal/event_time.h"
#include "platform/window/internal/resting_pointer.h"
#include "platform/window/internal/screen_area.h"
#include "platform/window/internal/text_editing_keys.h"
#include "platform/window/internal/web_view_placement.h"

namespace platform::window::detail {

// What the keys that work the keyboard focus ask for.
enum class FocusKey { next, previous, activate, escape };

class DesktopScreen {
 public:
  explicit DesktopScreen(std::shared_ptr<ui::controllers::Window> window);
  ~DesktopScreen();
  DesktopScreen(const DesktopScreen&) = delete;
  DesktopScreen& operator=(const DesktopScreen&) = delete;

  // The overlay that holds the area and the pages, referenced while this
  // lives.
  GtkWidget* widget() const { return overlay_; }
  // Gives the widget to a host's widget tree, which this then goes with:
  // the widget comes floating and deletes this when it is destroyed.
  static GtkWidget* handOver(std::unique_ptr<DesktopScreen> screen);
  GtkWidget* area() const { return area_.widget(); }
  ui::controllers::Window& window() const { return *window_; }
  ui::controllers::WindowScene& scene() const { return *scene_; }
  bool isOpen() const { return open_; }

  // The keys go through controllers on `target`: a toplevel takes them
  // before the toolkit moves its own focus with Tab.
  void connectKeys(GtkWidget* target);

  // The desktop's size (in points) and scale become the screen's.
  void resized(int width, int height);
  void redraw(ui::ScreenMark mark) { area_.redraw(mark); }
  void wake() { area_.wake(); }
  int paintedFrames() const { return area_.paintedFrames(); }
  int animationFrames() const { return area_.animationFrames(); }
  bool asleep() const { return area_.asleep(); }
  // The pages placed as the window shows them now.
  void placePages();
  // The desktop's interface style became `style`.
  void styleChanged(UserInterfaceStyle style);
  // The toolkit's focus came or went.
  void focusChanged(bool focused);
  // Leaves the application model (after posting the window's close) and
  // shows nothing more.
  void close();

  // Input as the desktop's events give it, in window points; a down's
  // `pressCount` counts the presses of a double click.
  void pointerEvent(ui::PointerPhase phase, ui::Point location, int pressCount = 1);
  // The count of the press on its way to the screen.
  int pressCount() const { return pressRun_ ? pressRun_->count : 1; }
  void click(ui::Point location);
  void scrollEvent(double dx, double dy);
  bool textEvent(const ui::TextInputEvent& event);
  bool focusKey(FocusKey key);
  // The focus chain of a host's window reaches the screen going forward or
  // back (GTK_DIR_TAB_*): its stops are the kit's elements, then its page.
  // False: the focus goes on past it.
  bool focusInHostsChain(GtkDirectionType direction);
  // A key, press or motion on its way to the screen's widgets, a page
  // included; false: it goes no further.
  bool inputOnItsWay(GdkEvent* event);
  // The page's own widget stopped being the focus.
  void pageLostFocus(GtkWidget* page);

  void writeScreenshot(const std::filesystem::path& file);

 private:
  void connectInput();
  // A page shows in front: it takes the keyboard where the screen has it.
  void pageAppeared();
  // The keyboard left the page that had the focus: on to the kit's
  // elements from the end it went towards, else round into the page again.
  void movePastPage();
  // In a host's window: the focus goes on from the screen along the
  // window's focus chain, as its own Tab moves it.
  void moveOnInHost(ui::FocusMove move);
  // In a host's window the engine hands the Tab with which a page gave the
  // focus away back to the window, past the screen's own controllers: a
  // controller on the window the screen is in now hears it.
  void watchHostsKeys();
  // Whether `event` is that Tab, handed back: the focus moves on past the
  // page unless it did already, and the window's own Tab (which would move
  // it again) does not get it.
  bool pageTabHandedBack(GdkEvent* event);
  // The Tab or Shift+Tab the screen or its host's window handles now, but
  // the one a page gave the focus away with; null: none.
  GdkEvent* tabInHand() const;
  bool inHost() const { return !ownsWidget_; }
  // Runs `step` once the main loop has nothing more pressing than
  // `priority` to do, unless the screen closed; one step at a time.
  void afterwards(int priority, std::function<void()> step);
  void takeKeyboardForANewScreen();
  // Counts the press among the presses of a double click; false when it
  // lands on a page or on the screen where the first landed elsewhere, or
  // on a page that had not shown when it was made.
  bool pressOnItsWay(GdkEvent* event);
  // Whether a key goes where the focus showed before it was pressed (a
  // page the person saw); else it and its release go nowhere.
  bool keyedWhereSeen(GdkEvent* event);
  // The widget with the toolkit's focus in the window the screen is in.
  GtkWidget* toolkitFocus() const;
  // Whether `focus` is the page or inside it.
  static bool isOnPage(GtkWidget* focus, GtkWidget* page);
  // Pages count as seen from the first frame that paints them.
  void watchPaints();
  void stopWatchingPaints();
  // Whether a later press of the run lands on the widget its first did.
  bool landsWhereItBegan(GtkWidget* target) const;
  // The overlay's child under the press: the area or a page's.
  GtkWidget* pressTarget(GdkEvent* event) const;

  std::shared_ptr<ui::controllers::Window> window_;
  std::shared_ptr<ui::controllers::WindowScene> scene_;
  ScreenArea area_;
  GtkWidget* overlay_ = nullptr;
  GtkIMContext* inputMethod_ = nullptr;
  std::shared_ptr<TextEditingTarget> textEditing_;
  WebViewPlacements placements_{[this](GtkWidget* page) { pageLostFocus(page); }};
  RestingPointer restingPointer_;
  // The last key on its way to a page, when it was Tab or Shift+Tab; none
  // after any other key or a press, or a key the screen took.
  struct PageTab {
    ui::FocusMove move;
    // The engine hands the same event back: known by itself, held so that
    // no later event takes its place (times repeat: some keyboards send 0).
    std::shared_ptr<GdkEvent> event;
    bool out = false;    // the page gave the focus away with it
    bool moved = false;  // and the focus moved on past the page
  };
  std::optional<PageTab> pageTab_;
  GtkEventController* pageInput_ = nullptr;  // on the overlay: notes pageTab_ and the pointer
  GtkEventController* focusKeys_ = nullptr;  // the focus keys' shortcuts
  GtkEventController* hostsKeys_ = nullptr;  // referenced: on the host's window
  guint pageFocusStep_ = 0;                  // the idle source of afterwards()
  bool open_ = true;
  ui::Point pointer_;
  bool ownsWidget_ = true;
  // The screen on top when it last took the keyboard (a host's widget).
  std::weak_ptr<ui::controllers::ViewController> shownScreen_;
  // The presses the desktop counts as one double click, within its
  // double-click time of each other and its distance of the first; the
  // first's target is held weakly: a page that went is not kept, and no
  // later widget at its address takes its place.
  struct PressRun {
    guint button = 0;
    EventTime time;  // of the latest
    double x = 0;
    double y = 0;
    int count = 1;
    std::shared_ptr<GWeakRef> target;  // none: the first landed on no widget
  };
  std::optional<PressRun> pressRun_;
  // A press kept from where it landed: its release goes nowhere either.
  std::optional<guint> keptButton_;
  // The same for a key (its hardware code).
  std::optional<guint> keptKey_;
  GdkFrameClock* paintClock_ = nullptr;  // referenced while watched
  gulong paintSignal_ = 0;
};

}  // namespace platform::window::detail
