/*
 * Turns key presses and clipboard shortcuts into edits of the focused text. textEditingKey only
 * translates a key and leaves the sending to its caller, while the shortcut controller acts
 * itself: onShortcut locks the weak target and sends to it. Paste ends later, in onPasteRead,
 * which holds a weak reference of its own and puts the text through oneLine first.
 */
#include "platform/window/internal/text_editing_keys.h"

#include <utility>

namespace platform::window::detail {
namespace {

using Target = std::weak_ptr<TextEditingTarget>;

enum class Shortcut { selectAll, cut, copy, paste };

struct ShortcutData {
  Target target;
  Shortcut shortcut;
};

void onPasteRead(GObject* clipboard, GAsyncResult* result, gpointer data) {
  // Takes over the Target that onShortcut allocated, before any return, so a failed read frees it
  // too.
  std::unique_ptr<Target> target(static_cast<Target*>(data));
  char* text = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(clipboard), result, nullptr);
  // Null when the read failed or the clipboard holds no text: the field stays as it is.
  if (text == nullptr) return;
  std::string pasted = oneLine(text);
  g_free(text);
  if (auto alive = target->lock(); alive && !pasted.empty()) {
    alive->send({ui::TextInputKind::insert, std::move(pasted)});
  }
}

gboolean onShortcut(GtkWidget* widget, GVariant*, gpointer data) {
  const auto& [weak, shortcut] = *static_cast<ShortcutData*>(data);
  const auto target = weak.lock();
  // FALSE leaves the key unhandled, so it can go on to other widgets. Once a text has focus the
  // key counts as used, even if a copy finds nothing selected.
  if (!target || !target->hasFocus()) return FALSE;
  GdkClipboard* clipboard = gtk_widget_get_clipboard(widget);
  switch (shortcut) {
    case Shortcut::selectAll:
      target->send({ui::TextInputKind::selectAll, {}});
      break;
    case Shortcut::cut:
    case Shortcut::copy: {
      const std::string selected = target->selectedText();
      if (selected.empty()) break;
      gdk_clipboard_set_text(clipboard, selected.c_str());
      // Reached only with a selection, and after its text is on the clipboard: with nothing
      // selected, the break above keeps cut from deleting a character.
      if (shortcut == Shortcut::cut) target->send({ui::TextInputKind::deleteBackward, {}});
      break;
    }
    case Shortcut::paste:
      // The clipboard may belong to another program: read without waiting.
      gdk_clipboard_read_text_async(clipboard, nullptr, onPasteRead, new Target(weak));
      break;
  }
  return TRUE;
}

void addShortcut(GtkShortcutController* controller, const char* trigger, Target target,
                 Shortcut shortcut) {
  // Each action owns its ShortcutData and deletes it when it goes. The shortcut takes over the
  // trigger and the action, and the controller takes over the shortcut, so nothing is left to free
  // here.
  GtkShortcutAction* action =
      gtk_callback_action_new(onShortcut, new ShortcutData{std::move(target), shortcut},
                              [](gpointer data) { delete static_cast<ShortcutData*>(data); });
  gtk_shortcut_controller_add_shortcut(
      controller, gtk_shortcut_new(gtk_shortcut_trigger_parse_string(trigger), action));
}

}  // namespace

// Shift travels in the event's last field: Shift+Left gives moveBackward with true, while
// Ctrl+Left gives nothing. Backspace is taken whatever the modifiers, Delete only without them.
std::optional<ui::TextInputEvent> textEditingKey(guint key, GdkModifierType modifiers) {
  const bool shift = (modifiers & GDK_SHIFT_MASK) != 0;
  // Word moves and the like are not ours: they pass on.
  const bool other = (modifiers & (GDK_CONTROL_MASK | GDK_ALT_MASK | GDK_SUPER_MASK)) != 0;
  auto move = [&](ui::TextInputKind kind) -> std::optional<ui::TextInputEvent> {
    if (other) return std::nullopt;
    return ui::TextInputEvent{kind, {}, shift};
  };
  switch (key) {
    case GDK_KEY_BackSpace:
      return ui::TextInputEvent{ui::TextInputKind::deleteBackward, {}};
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
      if (other || shift) return std::nullopt;
      return ui::TextInputEvent{ui::TextInputKind::deleteForward, {}};
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return move(ui::TextInputKind::moveBackward);
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return move(ui::TextInputKind::moveForward);
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      return move(ui::TextInputKind::moveToStart);
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      return move(ui::TextInputKind::moveToEnd);
    default:
      return std::nullopt;
  }
}

GtkEventController* textEditingShortcuts(std::weak_ptr<TextEditingTarget> target) {
  GtkEventController* controller = gtk_shortcut_controller_new();
  auto* shortcuts = GTK_SHORTCUT_CONTROLLER(controller);
  addShortcut(shortcuts, "<Control>a", target, Shortcut::selectAll);
  addShortcut(shortcuts, "<Control>x", target, Shortcut::cut);
  addShortcut(shortcuts, "<Control>c", target, Shortcut::copy);
  addShortcut(shortcuts, "<Control>v", std::move(target), Shortcut::paste);
  return controller;
}

std::string oneLine(std::string text) {
  std::string line;
  line.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Of a "\r\n" pair only the '\n' makes a space, so "a\r\nb" becomes "a b", while "a\n\nb"
    // keeps two spaces. The result is never longer than the input, so the reserve is enough.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return line;
}

}  // namespace platform::window::detail
