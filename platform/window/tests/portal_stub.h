/*
 * Stands in for the desktop's settings portal on a bus the test names. The constructor starts a
 * thread with its own main context, which connects, registers the object, takes the portal's name
 * and then runs a loop that answers Read; the constructor returns once that setup has succeeded or
 * failed. Tests call change() and reads() from their own thread, so the values shared with the
 * answering thread are atomic. The destructor stops the loop and joins the thread before it
 * releases what the thread used.
 */
#pragma once
// The desktop's settings portal as far as the window reads it: the
// appearance colour scheme, on a private bus, answered on a thread of its
// own, changed when a test says so.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "platform/network/tests/stub_modem_manager.h"

namespace platform::window::testing {

using platform::testing::PrivateBus;

// GDBus checks incoming calls against this description, so the handler sees only Read with two
// strings. The signal's signature must stay in step with the "(ssv)" that change() sends.
inline constexpr const char* kPortalSettingsXml =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
    "</interface></node>";

class StubPortal {
 public:
  // `scheme` is what Read answers; none answers that the setting is unknown.
  // Older portals wrap the value in one variant more.
  StubPortal(const std::string& address, std::optional<unsigned> scheme, bool wrappedTwice = true)
      : scheme_(scheme.value_or(0)),
        known_(scheme.has_value()),
        wrappedTwice_(wrappedTwice),
        context_(g_main_context_new()),
        loop_(g_main_loop_new(context_, false)) {
    // The promise lives on this stack frame and the thread holds it by reference, so the
    // constructor has to wait for the answer before it returns.
    std::promise<bool> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, address, &ready] {
      // Must come before serve(): GDBus delivers an object's calls to the context that is the
      // thread's default when the object is registered. Pushing it also makes this thread the
      // context's owner.
      g_main_context_push_thread_default(context_);
      ready.set_value(serve(address));
      // The loop runs even when serve() failed, so the destructor can stop the thread the same way
      // in both cases.
      g_main_loop_run(loop_);
      if (connection_) g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_main_context_pop_thread_default(context_);
    });
    EXPECT_TRUE(started.get()) << "the stub could not take the portal's name";
  }
  ~StubPortal() {
    // The context belongs to the stub's thread, so the quit is queued there and dispatched by the
    // running loop. It therefore cannot come before the loop starts and be lost.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
    if (connection_) g_object_unref(connection_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

  // The desktop switches: Read answers the new value and the change is
  // signalled.
  void change(unsigned scheme, const std::string& key = "color-scheme") {
    // Another key is signalled with its value but leaves Read's answer alone, so a test can check
    // that the window ignores changes that don't concern it.
    if (key == "color-scheme") {
      scheme_ = scheme;
      known_ = true;
    }
    // Sent after the new value is stored: a client that calls Read on receiving the signal gets
    // the new scheme. The value is wrapped in a single variant here, whatever wrappedTwice_ says.
    g_dbus_connection_emit_signal(connection_, nullptr, "/org/freedesktop/portal/desktop",
                                  "org.freedesktop.portal.Settings", "SettingChanged",
                                  g_variant_new("(ssv)", "org.freedesktop.appearance", key.c_str(),
                                                g_variant_new_uint32(scheme)),
                                  nullptr);
    g_dbus_connection_flush_sync(connection_, nullptr, nullptr);
  }

  int reads() const { return reads_; }

 private:
  bool serve(const std::string& address) {
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    // A false return at any step leaves earlier ones in place; the thread and the destructor clean
    // up whatever connection exists.
    if (!connection_) return false;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kPortalSettingsXml, nullptr);
    static const GDBusInterfaceVTable vtable{&StubPortal::call, nullptr, nullptr, {}};
    // The object is registered before the name is requested, so whoever sees the name owned can
    // already call Read.
    const auto registration =
        g_dbus_connection_register_object(connection_, "/org/freedesktop/portal/desktop",
                                          node->interfaces[0], &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    if (registration == 0) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    return result == 1;  // the primary owner
  }

  static void call(GDBusConnection*, const char*, const char*, const char*, const char*,
                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<StubPortal*>(data);
    // Counts refused reads too, not just those that got a value.
    ++self->reads_;
    const char* space = nullptr;
    const char* key = nullptr;
    // The "&s" strings are borrowed from the parameters and need no freeing.
    g_variant_get(parameters, "(&s&s)", &space, &key);
    if (std::string(space) != "org.freedesktop.appearance" || std::string(key) != "color-scheme" ||
        !self->known_) {
      g_dbus_method_invocation_return_dbus_error(
          invocation, "org.freedesktop.portal.Error.NotFound", "no such setting");
      return;
    }
    GVariant* value = g_variant_new_uint32(self->scheme_);
    // With scheme 1 the reply holds a variant in a variant around uint32 1; without this wrap, one
    // variant around it.
    if (self->wrappedTwice_) value = g_variant_new_variant(value);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
  }

  // Holds 0 while the setting is unknown; known_ is tested first, so that 0 is not sent as an
  // answer.
  std::atomic<unsigned> scheme_;
  std::atomic<bool> known_;
  bool wrappedTwice_;
  std::atomic<int> reads_ = 0;
  GMainContext* context_;
  GMainLoop* loop_;
  GDBusConnection* connection_ = nullptr;
  std::thread thread_;
};

}  // namespace platform::window::testing
