/*
 * Starts a real dbus-daemon for a test and serves a fixed list of modems on it under
 * ModemManager's bus name. The bus is made first and its address passed to the stub, which answers
 * from a thread with its own GLib main context, so a client call that blocks the test's thread
 * still gets its reply. The stub's constructor returns once the attempt to take the name has
 * ended; its destructor stops the loop and joins the thread before it releases the GLib objects.
 */
#pragma once
// A private D-Bus bus and a stand-in for ModemManager on it, for tests that
// read the modems over a real bus.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/network/modem_manager.h"

namespace platform::testing {

// GIO checks calls and replies against this description, so the out type has to be the one that
// call() builds and the client asks for.
inline constexpr const char* kObjectManagerXml =
    "<node><interface name='org.freedesktop.DBus.ObjectManager'>"
    "<method name='GetManagedObjects'>"
    "<arg name='objects' type='a{oa{sa{sv}}}' direction='out'/>"
    "</method></interface></node>";

// A private bus: a dbus-daemon of its own, ended with the object. Not
// GLib's test bus: its teardown drops a reference to the process's session
// connection, which others (GTK, the engine) hold on a session bus, and
// waits for it in vain. The daemon's own warnings are dropped.
class PrivateBus {
 public:
  PrivateBus() {
    GError* error = nullptr;
    // Without a fork the daemon stays the direct child, so ending the subprocess ends the bus
    // itself. Its address goes to standard output, which is piped to be read below.
    daemon_ = g_subprocess_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                                             G_SUBPROCESS_FLAGS_STDERR_SILENCE),
                               &error, "dbus-daemon", "--session", "--nofork", "--print-address=1",
                               nullptr);
    if (daemon_ == nullptr) {
      ADD_FAILURE() << "no dbus-daemon: " << error->message;
      g_error_free(error);
      return;
    }
    GDataInputStream* lines = g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon_));
    // Blocks until the daemon has written its address or closed the pipe; in the second case the
    // address stays empty and the check below fails the test.
    if (char* line = g_data_input_stream_read_line(lines, nullptr, nullptr, nullptr)) {
      address_ = line;
      g_free(line);
    }
    g_object_unref(lines);
    EXPECT_FALSE(address_.empty()) << "the bus told no address";
  }
  ~PrivateBus() {
    if (daemon_ == nullptr) return;
    g_subprocess_force_exit(daemon_);
    g_subprocess_wait(daemon_, nullptr, nullptr);
    g_object_unref(daemon_);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  const std::string& address() const { return address_; }

 private:
  GSubprocess* daemon_ = nullptr;
  std::string address_;
};

// ModemManager as far as the kit reads it: the manager's name and its object
// manager listing the modems, answered on a thread of its own.
class StubModemManager {
 public:
  StubModemManager(const std::string& address, std::vector<CellularModem> modems)
      : modems_(std::move(modems)),
        context_(g_main_context_new()),
        loop_(g_main_loop_new(context_, false)) {
    std::promise<bool> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, address, &ready] {
      // Has to come before serve(): GIO delivers an object's calls to the context that was the
      // thread's default at registration, which makes call() run on this loop.
      g_main_context_push_thread_default(context_);
      ready.set_value(serve(address));
      // Runs even when serve() failed, so the destructor's quit finds a loop to end in either
      // case.
      g_main_loop_run(loop_);
      if (connection_) g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_main_context_pop_thread_default(context_);
    });
    EXPECT_TRUE(started.get()) << "the stub could not take ModemManager's name";
  }
  ~StubModemManager() {
    // The quit is handed to the loop's own context. Called directly, it could come before
    // g_main_loop_run and be lost, and the join would then wait forever.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    // From here no other thread uses the connection, loop or context, so they can be released
    // without a lock.
    thread_.join();
    if (connection_) g_object_unref(connection_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }

 private:
  bool serve(const std::string& address) {
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection_) return false;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kObjectManagerXml, nullptr);
    static const GDBusInterfaceVTable vtable{&StubModemManager::call, nullptr, nullptr, {}};
    const auto registration =
        g_dbus_connection_register_object(connection_, "/org/freedesktop/ModemManager1",
                                          node->interfaces[0], &vtable, this, nullptr, nullptr);
    // The registration holds its own reference to the interface description.
    g_dbus_node_info_unref(node);
    if (registration == 0) return false;
    // Asked for after the object is registered, so a client that finds the name owned also finds
    // the object.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", "org.freedesktop.ModemManager1", 4u),
        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (!reply) return false;
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    return result == 1;  // the primary owner
  }

  // Ignores the method's name because the description offers just one. It runs on the stub's
  // thread and reads modems_ without a lock, as the list does not change after construction.
  static void call(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant*,
                   GDBusMethodInvocation* invocation, gpointer self) {
    GVariantBuilder objects;
    g_variant_builder_init(&objects, G_VARIANT_TYPE("a{oa{sa{sv}}}"));
    for (const auto& modem : static_cast<StubModemManager*>(self)->modems_) {
      // The builders nest from the inside out: properties, then interfaces, then objects. Each
      // ended builder gives a floating value that the next add takes over, so nothing is freed by
      // hand. A modem with lte and fiveGNR gets 16384 + 32768 = 49152 as its AccessTechnologies.
      GVariantBuilder modemProperties;
      g_variant_builder_init(&modemProperties, G_VARIANT_TYPE("a{sv}"));
      g_variant_builder_add(&modemProperties, "{sv}", "AccessTechnologies",
                            g_variant_new_uint32(modem.accessTechnologies));
      g_variant_builder_add(&modemProperties, "{sv}", "State", g_variant_new_int32(11));
      GVariantBuilder interfaces;
      g_variant_builder_init(&interfaces, G_VARIANT_TYPE("a{sa{sv}}"));
      g_variant_builder_add(&interfaces, "{s@a{sv}}", "org.freedesktop.ModemManager1.Modem",
                            g_variant_builder_end(&modemProperties));
      // An empty array needs its element type spelled out, as there is no child to take it from.
      g_variant_builder_add(&interfaces, "{s@a{sv}}", "org.freedesktop.DBus.Properties",
                            g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
      g_variant_builder_add(&objects, "{o@a{sa{sv}}}", modem.path.c_str(),
                            g_variant_builder_end(&interfaces));
    }
    // An object that is not a modem.
    GVariantBuilder other;
    g_variant_builder_init(&other, G_VARIANT_TYPE("a{sa{sv}}"));
    g_variant_builder_add(&other, "{s@a{sv}}", "org.freedesktop.ModemManager1.Sim",
                          g_variant_new_array(G_VARIANT_TYPE("{sv}"), nullptr, 0));
    // Having no modem interface, this entry must be passed over by the client, or the tests would
    // see one modem too many.
    g_variant_builder_add(&objects, "{o@a{sa{sv}}}", "/org/freedesktop/ModemManager1/SIM/0",
                          g_variant_builder_end(&other));
    // Wraps the array in the tuple that a D-Bus reply has to be, and takes over the invocation,
    // which must not be used afterwards.
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@a{oa{sa{sv}}})", g_variant_builder_end(&objects)));
  }

  std::vector<CellularModem> modems_;
  // Has to stay declared before loop_, whose initializer uses it, since members are initialized in
  // declaration order.
  GMainContext* context_;
  GMainLoop* loop_;
  GDBusConnection* connection_ = nullptr;
  std::thread thread_;
};

}  // namespace platform::testing
