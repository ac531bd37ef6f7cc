/*
 * Works out light or dark from the environment variable, the portal and the fallback, in that
 * order, and reports only a result that differs from the last. Unless the environment forces a
 * style, the constructor starts an asynchronous chain: connect to the bus, subscribe to changes,
 * then read the present value. Replies and signals end in Bus::answer, which stores the preference
 * and runs update. Bus is shared with the pending calls because they may finish after the
 * DesktopStyle is gone; its cleared owner then cuts the link.
 */
#include "platform/window/internal/desktop_style.h"

#include <gio/gio.h>

#include <cstdlib>
#include <string_view>

namespace platform::window::detail {
namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* appearance = "org.freedesktop.appearance";
constexpr const char* colorSchemeKey = "color-scheme";
// A portal that does not answer is as good as none.
constexpr int portalCallLimitMs = 5000;

// Names match exactly: "Dark" counts as unset, so the portal is still asked.
std::optional<UserInterfaceStyle> forcedStyle() {
  const char* value = std::getenv("KIT_INTERFACE_STYLE");
  if (value == nullptr) return std::nullopt;
  const std::string_view name(value);
  if (name == "dark") return UserInterfaceStyle::dark;
  if (name == "light") return UserInterfaceStyle::light;
  return std::nullopt;
}

// The colour scheme in a value the portal sent: older portals wrap it in
// one variant more than newer ones.
std::optional<UserInterfaceStyle> schemeIn(GVariant* value) {
  // Takes a reference of its own, so each turn of the loop can drop the one it holds and the
  // caller's stays untouched. A variant in a variant around uint32 1 unwraps twice and gives dark;
  // a value that is a uint32 already skips the loop.
  GVariant* inner = g_variant_ref(value);
  while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* next = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = next;
  }
  std::optional<UserInterfaceStyle> style;
  // A value of another type counts as no preference; g_variant_get_uint32 may only be called on
  // this one.
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) {
    style = portalColorScheme(g_variant_get_uint32(inner));
  }
  g_variant_unref(inner);
  return style;
}

}  // namespace

std::optional<UserInterfaceStyle> portalColorScheme(unsigned value) {
  switch (value) {
    case 1:
      return UserInterfaceStyle::dark;
    case 2:
      return UserInterfaceStyle::light;
    default:
      return std::nullopt;
  }
}

// The bus side; outlives nothing of DesktopStyle: `owner` is cleared when it
// goes, and replies that come later find none.
struct DesktopStyle::Bus {
  DesktopStyle* owner = nullptr;
  GCancellable* cancellable = g_cancellable_new();
  GDBusConnection* connection = nullptr;
  guint subscription = 0;
  bool answered = false;
  bool ownConnection = false;

  ~Bus() {
    // Unsubscribing needs the connection, so it comes before the release. Only a connection opened
    // for a given address is closed: the one from g_bus_get is shared by the whole process.
    if (subscription != 0) g_dbus_connection_signal_unsubscribe(connection, subscription);
    if (connection != nullptr) {
      if (ownConnection) g_dbus_connection_close(connection, nullptr, nullptr, nullptr);
      g_object_unref(connection);
    }
    g_object_unref(cancellable);
  }

  // No preference is an answer too: after dark, nullopt clears portal_ and the fallback decides
  // again.
  void answer(std::optional<UserInterfaceStyle> style) {
    answered = true;
    if (owner == nullptr) return;
    owner->portal_ = style;
    owner->update();
  }

  static void onBus(GObject*, GAsyncResult* result, gpointer data) {
    auto* box = static_cast<std::shared_ptr<Bus>*>(data);
    // Takes over the reference that kept Bus alive during the call, and frees its box before any
    // of the returns below.
    std::shared_ptr<Bus> self = std::move(*box);
    delete box;
    GDBusConnection* connection = self->ownConnection
                                      ? g_dbus_connection_new_for_address_finish(result, nullptr)
                                      : g_bus_get_finish(result, nullptr);
    if (connection == nullptr || self->owner == nullptr) {
      if (connection != nullptr) g_object_unref(connection);
      self->answer(std::nullopt);
      return;
    }
    // Subscribing before the read leaves no gap in which a change could be missed. The handler
    // holds Bus weakly: a strong reference would make a cycle, since the subscription ends only in
    // ~Bus.
    self->connection = connection;
    // Every sender: a well-known name is not what a signal carries.
    self->subscription = g_dbus_connection_signal_subscribe(
        connection, nullptr, settingsInterface, "SettingChanged", portalPath, appearance,
        G_DBUS_SIGNAL_FLAGS_NONE, &Bus::onChanged, new std::weak_ptr<Bus>(self),
        [](gpointer weak) { delete static_cast<std::weak_ptr<Bus>*>(weak); });
    g_dbus_connection_call(connection, portalName, portalPath, settingsInterface, "Read",
                           g_variant_new("(ss)", appearance, colorSchemeKey), G_VARIANT_TYPE("(v)"),
                           G_DBUS_CALL_FLAGS_NONE, portalCallLimitMs, self->cancellable,
                           &Bus::onRead, new std::shared_ptr<Bus>(self));
  }

  static void onRead(GObject* source, GAsyncResult* result, gpointer data) {
    auto* box = static_cast<std::shared_ptr<Bus>*>(data);
    std::shared_ptr<Bus> self = std::move(*box);
    delete box;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    if (reply == nullptr) {
      // No portal, no such setting, or it took too long.
      self->answer(std::nullopt);
      return;
    }
    // The call asked for "(v)", so a reply that is not null has this child.
    GVariant* value = g_variant_get_child_value(reply, 0);
    self->answer(schemeIn(value));
    g_variant_unref(value);
    g_variant_unref(reply);
  }

  static void onChanged(GDBusConnection*, const char*, const char*, const char*, const char*,
                        GVariant* parameters, gpointer data) {
    auto self = static_cast<std::weak_ptr<Bus>*>(data)->lock();
    if (!self || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
    const char* key = nullptr;
    GVariant* value = nullptr;
    // The strings are borrowed from parameters, while value is a new reference to release. The
    // namespace is skipped because the subscription already matches it as the first argument.
    g_variant_get(parameters, "(&s&sv)", nullptr, &key, &value);
    if (std::string_view(key) == colorSchemeKey) self->answer(schemeIn(value));
    g_variant_unref(value);
  }
};

DesktopStyle::DesktopStyle(std::function<std::optional<UserInterfaceStyle>()> fallback,
                           std::function<void(UserInterfaceStyle)> changed,
                           std::optional<std::string> busAddress)
    : fallback_(std::move(fallback)), changed_(std::move(changed)), forced_(forcedStyle()) {
  if (!forced_) {
    bus_ = std::make_shared<Bus>();
    bus_->owner = this;
    // The pending call owns this reference; onBus frees it, after a failure or a cancellation too.
    auto* box = new std::shared_ptr<Bus>(bus_);
    if (busAddress) {
      bus_->ownConnection = true;
      g_dbus_connection_new_for_address(
          busAddress->c_str(),
          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, bus_->cancellable, &Bus::onBus, box);
    } else {
      g_bus_get(G_BUS_TYPE_SESSION, bus_->cancellable, &Bus::onBus, box);
    }
  }
  // The value before the portal answers; no change is told for it.
  auto told = std::move(changed_);
  update();
  changed_ = std::move(told);
}

DesktopStyle::~DesktopStyle() {
  if (bus_) {
    // Cleared before the cancel: a cancelled call still runs its callback later, which must find
    // no owner. The callback's box keeps Bus alive until then.
    bus_->owner = nullptr;
    g_cancellable_cancel(bus_->cancellable);
  }
}

bool DesktopStyle::portalAnswered() const {
  // A forced style has no bus, so there is nothing to wait for.
  return !bus_ || bus_->answered;
}

void DesktopStyle::refresh() {
  update();
}

void DesktopStyle::update() {
  std::optional<UserInterfaceStyle> style = forced_ ? forced_ : portal_;
  // Asked only when nothing is forced and the portal has no preference: a dark fallback then gives
  // dark.
  if (!style && fallback_) style = fallback_();
  const UserInterfaceStyle next = style.value_or(UserInterfaceStyle::light);
  if (next == style_) return;
  // Stored before the call, so a listener that reads style() gets the new value.
  style_ = next;
  if (changed_) changed_(style_);
}

}  // namespace platform::window::detail
