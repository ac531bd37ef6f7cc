/*
 * Asks ModemManager for its managed objects in one blocking D-Bus call and turns those with the
 * modem interface into CellularModem values. Each query opens its own connection, closes it after
 * the call and then unpacks the reply, so only the bus address is kept between queries. A failed
 * connection or call gives nullopt, while a manager without modems gives an empty vector.
 */
#include "platform/network/modem_manager.h"

#include <gio/gio.h>

#include <memory>

namespace platform {
namespace {

constexpr const char* kService = "org.freedesktop.ModemManager1";
constexpr const char* kManagerPath = "/org/freedesktop/ModemManager1";
constexpr const char* kModemInterface = "org.freedesktop.ModemManager1.Modem";
constexpr int kTimeoutMilliseconds = 2000;

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using Connection = std::unique_ptr<GDBusConnection, GObjectUnref>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// A connection of our own: the process's shared system-bus connection ends
// the process when the bus goes away, which a host application must not
// suffer for a look at the modems.
Connection connect(const std::optional<std::string>& address) {
  GError* error = nullptr;
  gchar* systemBus =
      address ? nullptr : g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  // GLib wants the error pointer null before the next call that may set it; the message itself is
  // not used.
  g_clear_error(&error);
  const char* target = address ? address->c_str() : systemBus;
  // The message-bus flag makes GIO send the Hello call, without which the bus accepts no other
  // message.
  GDBusConnection* connection =
      target
          ? g_dbus_connection_new_for_address_sync(
                target,
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error)
          : nullptr;
  g_clear_error(&error);
  g_free(systemBus);
  return Connection(connection);
}

}  // namespace

ModemManagerClient::ModemManagerClient(std::optional<std::string> busAddress)
    : busAddress_(std::move(busAddress)) {}

std::optional<std::vector<CellularModem>> ModemManagerClient::modems() const {
  const auto connection = connect(busAddress_);
  if (!connection) return std::nullopt;
  GError* error = nullptr;
  // GIO checks the reply against the given type, so one of another shape fails here and the
  // unpacking below can rely on the signature.
  const Variant reply(g_dbus_connection_call_sync(
      connection.get(), kService, kManagerPath, "org.freedesktop.DBus.ObjectManager",
      "GetManagedObjects", nullptr, G_VARIANT_TYPE("(a{oa{sa{sv}}})"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, kTimeoutMilliseconds, nullptr, &error));
  g_clear_error(&error);
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  if (!reply) return std::nullopt;

  std::vector<CellularModem> modems;
  GVariantIter* objects = nullptr;
  g_variant_get(reply.get(), "(a{oa{sa{sv}}})", &objects);
  const char* path = nullptr;
  GVariant* interfaces = nullptr;
  // The path is borrowed and interfaces is freed at the next pass, so neither may be kept; a break
  // would leak interfaces.
  while (g_variant_iter_loop(objects, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    const Variant properties(
        g_variant_lookup_value(interfaces, kModemInterface, G_VARIANT_TYPE("a{sv}")));
    if (!properties) continue;
    CellularModem modem{path, 0};
    // A missing property leaves the 0 set above, and the modem is still listed.
    g_variant_lookup(properties.get(), "AccessTechnologies", "u", &modem.accessTechnologies);
    modems.push_back(std::move(modem));
  }
  g_variant_iter_free(objects);
  return modems;
}

}  // namespace platform
