#include "platform/wayland/BusLink.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>

#include <chrono>

namespace {

void Deliver(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
             gpointer data) {
    static_cast<BusLink::SignalHandler*>(data)->operator()(parameters);
}

void DeleteHandler(gpointer data) {
    delete static_cast<BusLink::SignalHandler*>(data);
}

std::string TakeError(GError* error) {
    std::string text = error && error->message ? error->message : "unknown D-Bus error";
    if (error) {
        g_error_free(error);
    }
    return text;
}

}  // namespace

std::unique_ptr<BusLink> BusLink::Open(std::string* error) {
    GError* failure = nullptr;
    // A private connection: the shared one may be closed by other code in the process.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (address == nullptr) {
        if (error) {
            *error = "no session bus: " + TakeError(failure);
        }
        return nullptr;
    }
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &failure);
    g_free(address);
    if (connection == nullptr) {
        if (error) {
            *error = "cannot connect to the session bus: " + TakeError(failure);
        }
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return std::unique_ptr<BusLink>(new BusLink(connection, g_main_context_new()));
}

BusLink::BusLink(GDBusConnection* connection, GMainContext* context) : m_connection(connection), m_context(context) {}

BusLink::~BusLink() {
    g_dbus_connection_flush_sync(m_connection, nullptr, nullptr);
    g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
    g_object_unref(m_connection);
    // Run what closing queued on our context (handler destruction), then let it go.
    while (g_main_context_iteration(m_context, FALSE)) {
    }
    g_main_context_unref(m_context);
}

GVariant* BusLink::Call(const char* destination, const char* path, const char* interface, const char* method,
                        GVariant* params, const GVariantType* replyType, int timeoutMs, std::string* error,
                        GUnixFDList** fds) {
    GError* failure = nullptr;
    GVariant* reply = nullptr;
    if (fds != nullptr) {
        reply = g_dbus_connection_call_with_unix_fd_list_sync(m_connection, destination, path, interface, method,
                                                              params, replyType, G_DBUS_CALL_FLAGS_NONE, timeoutMs,
                                                              nullptr, fds, nullptr, &failure);
    } else {
        reply = g_dbus_connection_call_sync(m_connection, destination, path, interface, method, params, replyType,
                                            G_DBUS_CALL_FLAGS_NONE, timeoutMs, nullptr, &failure);
    }
    if (reply == nullptr) {
        const std::string text = TakeError(failure);
        if (error) {
            *error = std::string(method) + ": " + text;
        }
    }
    return reply;
}

bool BusLink::HasOwner(const char* name) {
    GVariant* reply = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                           g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), 5000, nullptr);
    if (reply == nullptr) {
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

GVariant* BusLink::Property(const char* destination, const char* path, const char* interface, const char* name) {
    GVariant* reply = Call(destination, path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"), 5000, nullptr);
    if (reply == nullptr) {
        return nullptr;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    g_variant_unref(reply);
    return value;
}

unsigned BusLink::Subscribe(const char* sender, const char* path, const char* interface, const char* member,
                            SignalHandler handler) {
    // Signals go to the thread-default context at the time of subscribing: ours.
    g_main_context_push_thread_default(m_context);
    const unsigned id = g_dbus_connection_signal_subscribe(m_connection, sender, interface, member, path, nullptr,
                                                           G_DBUS_SIGNAL_FLAGS_NONE, Deliver,
                                                           new SignalHandler(std::move(handler)), DeleteHandler);
    g_main_context_pop_thread_default(m_context);
    return id;
}

void BusLink::Unsubscribe(unsigned id) {
    if (id != 0) {
        g_dbus_connection_signal_unsubscribe(m_connection, id);
    }
}

bool BusLink::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Never block for long: a signal already queued is dispatched on the next turn.
        if (!g_main_context_iteration(m_context, FALSE)) {
            g_usleep(2000);
        }
    }
    return true;
}

void BusLink::Dispatch() {
    while (g_main_context_iteration(m_context, FALSE)) {
    }
}

std::string BusLink::UniqueName() const {
    const gchar* name = g_dbus_connection_get_unique_name(m_connection);
    return name ? name : "";
}
