/*
 * Flattens a window's views into one list of elements and finds the keyboard's focus in such a
 * list. After a layout pass, a collector walks the views depth first, so later elements lie in
 * front of earlier ones and a search for the topmost starts at the end. Navigation and alert views
 * are recognised through maps gathered before the walk, hosted trees by the view's type. The list
 * is a snapshot, while its keys can be compared with those of a later one, which lets focus
 * outlast a rebuild.
 */
#include "platform/ui/input/window_elements.h"

#include <unordered_map>
#include <utility>

#include "platform/ui/accessibility.h"
#include "platform/ui/attributed_text.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/alert_panel_layout.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_bar_layout.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/screen_colors.h"
#include "platform/ui/controllers/screen_controllers.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/input/screen_focus.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/tree_input.h"

namespace platform::ui {
namespace {

using controllers::AlertAction;
using controllers::AlertController;
using controllers::HostingView;
using controllers::NavigationController;
using controllers::View;
using controllers::Window;

// What takes touches, unless hidden from accessibility.
bool reachable(const View& view) {
  // A view that fails this takes its whole subtree with it, since visit returns before it reaches
  // the subviews.
  return takesInput(view) && !view.accessibilityElementsHidden();
}

// Edges may coincide: a frame equal to the area covers it, while one that starts a point lower
// does not.
bool covers(const Rect& frame, const Rect& area) {
  return frame.x <= area.x && frame.y <= area.y && frame.maxX() >= area.maxX() &&
         frame.maxY() >= area.maxY();
}

// The button's words for a reader: its label, else its title, else its
// image's name.
std::string barButtonLabel(const NavigationBarButton& button) {
  // Presence decides, not content: a label that is set but empty still wins over the title.
  if (button.item && button.item->accessibilityLabel()) return *button.item->accessibilityLabel();
  if (button.title) return *button.title;
  return button.image ? button.image->name() : "";
}

// The alert's first default action, else its cancel action, else its first.
std::size_t primaryAction(const AlertController& alert) {
  const auto& actions = alert.actions();
  // Styles form the outer loop, so a default action beats a cancel action listed ahead of it: for
  // cancel, default, default the result is 1.
  for (const auto style : {AlertAction::Style::defaultStyle, AlertAction::Style::cancel}) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
      if (actions[i]->style() == style) return i;
    }
  }
  // An alert without actions gets 0 too, so the result is not proof of a valid index; addAlert
  // only compares it with the buttons' indices.
  return 0;
}

// The state of a single walk: the controller maps are filled once at construction, and visit
// appends to the list or clears it as it goes.
class ElementCollector {
 public:
  explicit ElementCollector(Window& window)
      : window_(window), measurer_(controllers::Application::shared().textMeasurer()) {
    if (const auto& root = window.rootViewController())
      controllers_ = collectScreenControllers(*root);
  }

  // Appends in back to front order: the view's bar, its hosted tree, its subviews, then its alert.
  // The tint travels as an argument rather than as a member, so one navigation's tint reaches its
  // own subtree but not its siblings.
  void visit(const View& view, const std::optional<Color>& tint) {
    if (!reachable(view)) return;
    const Rect frame = view.convert(view.bounds(), nullptr);
    // A presentation or an alert over the whole window takes every touch:
    // what lies under it is out of reach.
    const bool blocks =
        controllers_.containers.contains(&view) || controllers_.alerts.contains(&view);
    // Clearing has to come before this view adds anything of its own, because all that is in the
    // list by now was visited earlier. In a 400 by 800 window, a sheet of that size empties the
    // list; one that starts at y 50 leaves the elements behind it in place.
    if (blocks && covers(frame, window_.bounds())) elements.clear();
    std::optional<Color> innerTint = tint;
    // A bar with no tint of its own leaves the tint inherited from further out in force.
    if (auto it = controllers_.navigations.find(&view); it != controllers_.navigations.end()) {
      NavigationController& navigation = *it->second;
      if (const auto& barTint = navigation.navigationBar().tintColor())
        innerTint = Color::fromUIColor(*barTint);
      addBar(navigation, view);
    }
    // A hosting view wholly outside the window adds no tree elements, but its subviews are still
    // visited.
    if (const auto* hosting = dynamic_cast<const HostingView*>(&view);
        hosting && frame.intersects(window_.bounds())) {
      addTree(*hosting, innerTint);
    }
    for (const auto& subview : view.subviews()) visit(*subview, innerTint);
    // Coming after the subviews puts the alert's elements last, where a search from the end meets
    // them first.
    if (auto it = controllers_.alerts.find(&view); it != controllers_.alerts.end())
      addAlert(*it->second, view);
  }

  std::vector<WindowElement> elements;

 private:
  // Takes the buttons from a computed layout rather than from subviews, and converts their frames
  // from the navigation view's coordinates to the window's.
  void addBar(NavigationController& navigation, const View& view) {
    const auto layout = layoutNavigationBar(navigation, *measurer_);
    if (!layout || layout->alpha < kMinimumVisibleAlpha) return;
    for (const auto& button : layout->buttons) {
      WindowElement element;
      element.label = barButtonLabel(button);
      if (button.item) element.identifier = button.item->accessibilityIdentifier();
      element.traits = AccessibilityTraits::isButton();
      element.frame = view.convert(button.frame, nullptr);
      element.activate = barButtonAction(navigation, button);
      element.cancels = button.item && button.item->closesScreen();
      element.onBar = true;
      element.tint = button.tint;
      element.view = view.shared_from_this();
      // The node stays empty, so the button's kind alone tells the buttons of one bar apart.
      element.key = {navigation.shared_from_this(), {}, static_cast<std::size_t>(button.kind)};
      elements.push_back(std::move(element));
    }
  }

  void addTree(const HostingView& hosting, const std::optional<Color>& tint) {
    const auto& tree = hosting.tree();
    const Node* root = tree->root();
    if (!root) return;
    // A text's links follow it as elements of the same node.
    std::unordered_map<const Node*, std::size_t> parts;
    // The count per node numbers its elements: a text with two links yields part 0 for the text,
    // then 1 and 2 for the links.
    for (const auto& found : readingOrder(*root)) {
      // The element's node is const; its link leads to the same node in mutable form, which the
      // activation target needs.
      Node& node = *found.node->link()->node;
      const std::size_t part = parts[&node]++;
      WindowElement element;
      element.label = found.label;
      element.value = found.value;
      element.identifier = found.identifier;
      element.traits = found.traits;
      element.frame = hosting.convert(found.frame, nullptr);
      element.tint = tint.value_or(accentColor(node.environment().get<ColorSchemeKey>()));
      element.key = {tree, node.link(), part};
      element.tree = tree;
      element.node = node.link();
      element.view = hosting.shared_from_this();
      // Both conditions matter: a repeated element counts as a link only if its node has
      // attributed text. A link targets the text node itself, anything else the control that
      // controlOf picks.
      const bool link = part > 0 && attributedText(node);
      Node* control = link ? &node : controlOf(node);
      // The control's environment is asked, not the found node's. A disabled control is still
      // listed, but without an activation, so it cannot take focus.
      if (control && control->environment().get<IsEnabledKey>()) {
        element.editsText = dynamic_cast<const TextFieldImpl*>(&control->impl()) != nullptr;
        // Holding the tree weakly and the control through its link makes a copied activation do
        // nothing once the tree is gone or the link's node is null.
        element.activate = [weak = std::weak_ptr<ViewTree>(tree), target = control->link(),
                            url = link ? std::optional<std::string>(found.value) : std::nullopt] {
          auto tree = weak.lock();
          if (!tree || !target->node) return;
          TreeInput::activate(*tree, *target->node, url);
          tree->update();
          setNeedsDisplay();
        };
      }
      elements.push_back(std::move(element));
    }
  }

  void addAlert(AlertController& alert, const View& view) {
    const auto layout = layoutAlertPanel(alert, *measurer_);
    if (!layout) return;
    const auto owner = alert.shared_from_this();
    for (const auto* text : {&layout->title, &layout->message}) {
      if (!*text) continue;
      WindowElement element;
      element.label = (*text)->text;
      element.traits = AccessibilityTraits::isStaticText();
      element.frame = view.convert((*text)->frame, nullptr);
      // Parts below the action count belong to the actions, so the texts are numbered after them:
      // with two actions the title is 2 and the message 3.
      element.key = {owner, {}, alert.actions().size() + (text == &layout->title ? 0 : 1)};
      element.view = view.shared_from_this();
      elements.push_back(std::move(element));
    }
    const Color tint = accentColor(schemeOf(alert.traitCollection().userInterfaceStyle));
    const auto primary = primaryAction(alert);
    // Each button carries its index into the alert's actions. The key and the primary test use
    // that index, not the button's place in the layout.
    for (const auto& button : layout->buttons) {
      const AlertAction& action = *alert.actions()[button.action];
      WindowElement element;
      element.label = action.title();
      element.identifier = action.accessibilityIdentifier();
      element.traits = AccessibilityTraits::isButton();
      element.frame = view.convert(button.frame, nullptr);
      element.activate = alertButtonAction(alert, button);
      element.cancels = action.style() == AlertAction::Style::cancel;
      element.primary = button.action == primary;
      element.tint = tint;
      element.key = {owner, {}, button.action};
      element.view = view.shared_from_this();
      elements.push_back(std::move(element));
    }
  }

  // Not owned: the window must outlive the collector.
  Window& window_;
  std::shared_ptr<const TextMeasurer> measurer_;
  ScreenControllers controllers_;
};

}  // namespace

// Compares ownership rather than locked pointers, so keys of different expired objects stay
// different. Two empty pointers count as the same, which is what lets keys without a node match.
bool sameElement(const WindowElementKey& a, const WindowElementKey& b) {
  const auto same = [](const auto& x, const auto& y) {
    return !x.owner_before(y) && !y.owner_before(x);
  };
  return same(a.owner, b.owner) && same(a.node, b.node) && a.part == b.part;
}

// Layout must precede the walk, because the frames and the test for a covering view are read from
// the laid out views.
std::vector<WindowElement> windowElements(Window& window) {
  window.layoutIfNeeded();
  ElementCollector collector(window);
  collector.visit(window, std::nullopt);
  return std::move(collector.elements);
}

// Tries the current focus, then the covered ones from the newest back: with A, B and C covered in
// that order, C is tried first. The index is valid only for the list passed in, and an element
// that has lost its activation no longer matches.
std::optional<std::size_t> keyboardFocusIndex(Window& window,
                                              const std::vector<WindowElement>& focusable) {
  const auto find = [&](const WindowElementKey& key) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < focusable.size(); ++i) {
      if (focusable[i].takesFocus() && sameElement(focusable[i].key, key)) return i;
    }
    return std::nullopt;
  };
  const auto& key = window.keyboardFocus();
  if (!key) return std::nullopt;
  if (auto found = find(*key)) return found;
  const auto& covered = window.coveredKeyboardFocus();
  for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
    if (auto found = find(**it)) return found;
  }
  return std::nullopt;
}

std::optional<WindowElement> keyboardFocusedElement(Window& window) {
  auto elements = windowElements(window);
  // Settling comes before the focus is read, since a newly appeared screen may take the focus
  // here.
  settleKeyboardFocus(window, elements);
  if (!window.keyboardFocus()) return std::nullopt;
  const auto index = keyboardFocusIndex(window, elements);
  if (!index) return std::nullopt;
  return std::move(elements[*index]);
}

}  // namespace platform::ui
