#include "platform/wayland/PortalSession.h"

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr int kCallTimeoutMs = 30000;
constexpr uint32_t kDeviceKeyboard = 1;
constexpr uint32_t kDevicePointer = 2;
constexpr uint32_t kSourceMonitor = 1;
constexpr uint32_t kSourceWindow = 2;
constexpr uint32_t kCursorHidden = 1;
// Remembered until the user revokes it.
constexpr uint32_t kPersistUntilRevoked = 2;
constexpr uint32_t kResponseSuccess = 0;
constexpr uint32_t kResponseDeclined = 1;

}  // namespace

PortalSession::PortalSession(std::unique_ptr<BusLink> bus, std::string restoreToken)
    : m_bus(std::move(bus)), m_restoreToken(std::move(restoreToken)) {}

PortalSession::~PortalSession() {
    m_bus->Unsubscribe(m_closedSignal);
    if (!m_session.empty() && !m_closed) {
        GVariant* reply = m_bus->Call(kPortal, m_session.c_str(), "org.freedesktop.portal.Session", "Close", nullptr,
                                      nullptr, kCallTimeoutMs, nullptr);
        if (reply) {
            g_variant_unref(reply);
        }
    }
}

std::string PortalSession::NextToken() {
    return "wenzo" + std::to_string(getpid()) + "_" + std::to_string(++m_tokenCount);
}

uint32_t PortalSession::PortalProperty(const char* interface, const char* name, uint32_t fallback) {
    GVariant* value = m_bus->Property(kPortal, kPortalPath, interface, name);
    if (!value) {
        return fallback;
    }
    uint32_t number = fallback;
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) {
        number = g_variant_get_uint32(value);
    }
    g_variant_unref(value);
    return number;
}

uint32_t PortalSession::PortalVersion(const char* interface) {
    return PortalProperty(interface, "version", 0);
}

GVariant* PortalSession::Request(const char* interface, const char* method, GVariant* params, const std::string& token,
                                 int timeoutMs, uint32_t& code, std::string& why) {
    // The request object's path is known before the call, so its answer cannot be missed.
    std::string sender = m_bus->UniqueName();
    if (!sender.empty() && sender[0] == ':') {
        sender.erase(0, 1);
    }
    std::replace(sender.begin(), sender.end(), '.', '_');
    const std::string path = std::string(kPortalPath) + "/request/" + sender + "/" + token;
    bool answered = false;
    GVariant* results = nullptr;
    code = 2;
    const unsigned signal = m_bus->Subscribe(kPortal, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                             [&](GVariant* parameters) {
                                                 if (answered) {
                                                     return;
                                                 }
                                                 g_variant_get(parameters, "(u@a{sv})", &code, &results);
                                                 answered = true;
                                             });
    GVariant* reply =
        m_bus->Call(kPortal, kPortalPath, interface, method, params, G_VARIANT_TYPE("(o)"), kCallTimeoutMs, &why);
    if (!reply) {
        m_bus->Unsubscribe(signal);
        return nullptr;
    }
    g_variant_unref(reply);
    const bool done = m_bus->WaitUntil([&] { return answered; }, timeoutMs);
    m_bus->Unsubscribe(signal);
    if (!done) {
        why = std::string(method) + ": the desktop did not answer in time";
        code = 2;
        return nullptr;
    }
    if (code != kResponseSuccess && results) {
        g_variant_unref(results);
        results = nullptr;
    }
    return results;
}

RemoteSession::Outcome PortalSession::Start(Stream& stream, std::string& why) {
    const uint32_t remoteVersion = PortalVersion(kRemoteDesktop);
    const uint32_t castVersion = PortalVersion(kScreenCast);
    if (remoteVersion == 0 || castVersion == 0) {
        why =
            "no desktop portal offers remote desktop and screen cast here (xdg-desktop-portal with a back end "
            "for this desktop is needed)";
        return Outcome::Unavailable;
    }
    uint32_t code = 0;

    std::string token = NextToken();
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(NextToken().c_str()));
    GVariant* results =
        Request(kRemoteDesktop, "CreateSession", g_variant_new("(a{sv})", &options), token, kCallTimeoutMs, code, why);
    if (!results) {
        if (why.empty()) {
            why = "the portal would not create a session";
        }
        return Outcome::Failed;
    }
    const gchar* handle = nullptr;
    if (g_variant_lookup(results, "session_handle", "&s", &handle) && handle) {
        m_session = handle;
    }
    g_variant_unref(results);
    if (m_session.empty()) {
        why = "the portal created a session without a handle";
        return Outcome::Failed;
    }
    m_closedSignal = m_bus->Subscribe(kPortal, m_session.c_str(), "org.freedesktop.portal.Session", "Closed",
                                      [this](GVariant*) { m_closed = true; });

    token = NextToken();
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(kDeviceKeyboard | kDevicePointer));
    if (remoteVersion >= 2) {
        g_variant_builder_add(&options, "{sv}", "persist_mode", g_variant_new_uint32(kPersistUntilRevoked));
        if (!m_restoreToken.empty()) {
            g_variant_builder_add(&options, "{sv}", "restore_token", g_variant_new_string(m_restoreToken.c_str()));
        }
    }
    results = Request(kRemoteDesktop, "SelectDevices", g_variant_new("(oa{sv})", m_session.c_str(), &options), token,
                      kCallTimeoutMs, code, why);
    if (!results) {
        why = why.empty() ? "the portal refused pointer and keyboard input" : why;
        return code == kResponseDeclined ? Outcome::Declined : Outcome::Failed;
    }
    g_variant_unref(results);

    const uint32_t sourceTypes = PortalProperty(kScreenCast, "AvailableSourceTypes", kSourceMonitor);
    const uint32_t cursorModes = PortalProperty(kScreenCast, "AvailableCursorModes", 0);
    token = NextToken();
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "types",
                          g_variant_new_uint32(sourceTypes & (kSourceMonitor | kSourceWindow)));
    g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
    // Hidden is the portal's default too; never metadata (see RemoteSession::Start).
    if (cursorModes & kCursorHidden) {
        g_variant_builder_add(&options, "{sv}", "cursor_mode", g_variant_new_uint32(kCursorHidden));
    }
    results = Request(kScreenCast, "SelectSources", g_variant_new("(oa{sv})", m_session.c_str(), &options), token,
                      kCallTimeoutMs, code, why);
    if (!results) {
        why = why.empty() ? "the portal refused the screen source" : why;
        return code == kResponseDeclined ? Outcome::Declined : Outcome::Failed;
    }
    g_variant_unref(results);

    token = NextToken();
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    results = Request(kRemoteDesktop, "Start", g_variant_new("(osa{sv})", m_session.c_str(), "", &options), token,
                      kDialogTimeoutMs, code, why);
    if (!results) {
        if (code == kResponseDeclined) {
            why = "the screen-sharing dialog was declined";
            return Outcome::Declined;
        }
        why = why.empty() ? "the portal did not start the session" : why;
        return Outcome::Failed;
    }
    uint32_t devices = 0;
    g_variant_lookup(results, "devices", "u", &devices);
    const gchar* newToken = nullptr;
    if (g_variant_lookup(results, "restore_token", "&s", &newToken) && newToken) {
        m_newToken = newToken;
    }
    GVariant* streams = g_variant_lookup_value(results, "streams", G_VARIANT_TYPE("a(ua{sv})"));
    bool haveStream = false;
    if (streams && g_variant_n_children(streams) > 0) {
        GVariant* properties = nullptr;
        g_variant_get_child(streams, 0, "(u@a{sv})", &m_node, &properties);
        uint32_t sourceType = kSourceMonitor;
        g_variant_lookup(properties, "source_type", "u", &sourceType);
        stream.isWindow = sourceType == kSourceWindow;
        g_variant_unref(properties);
        haveStream = true;
    }
    if (streams) {
        g_variant_unref(streams);
    }
    g_variant_unref(results);
    if (!haveStream) {
        why = "the dialog was confirmed without choosing a screen or window";
        return Outcome::Declined;
    }
    if ((devices & kDevicePointer) == 0 || (devices & kDeviceKeyboard) == 0) {
        why = "remote interaction (pointer and keyboard) was not allowed in the dialog";
        return Outcome::Declined;
    }

    GUnixFDList* fds = nullptr;
    GVariant* reply = m_bus->Call(kPortal, kPortalPath, kScreenCast, "OpenPipeWireRemote",
                                  g_variant_new("(oa{sv})", m_session.c_str(), nullptr), G_VARIANT_TYPE("(h)"),
                                  kCallTimeoutMs, &why, &fds);
    if (!reply) {
        return Outcome::Failed;
    }
    gint32 index = -1;
    g_variant_get(reply, "(h)", &index);
    g_variant_unref(reply);
    int fd = -1;
    if (fds) {
        fd = g_unix_fd_list_get(fds, index, nullptr);
        g_object_unref(fds);
    }
    if (fd < 0) {
        why = "the portal handed over no PipeWire connection";
        return Outcome::Failed;
    }
    m_started = true;
    stream.pipeWireFd = fd;
    stream.node = m_node;
    return Outcome::Started;
}

bool PortalSession::Notify(const char* method, GVariant* params) {
    if (!m_started || m_closed) {
        g_variant_unref(g_variant_ref_sink(params));
        return false;
    }
    GVariant* reply =
        m_bus->Call(kPortal, kPortalPath, kRemoteDesktop, method, params, nullptr, kCallTimeoutMs, nullptr);
    if (!reply) {
        return false;
    }
    g_variant_unref(reply);
    return true;
}

bool PortalSession::MovePointer(double x, double y) {
    return Notify("NotifyPointerMotionAbsolute",
                  g_variant_new("(oa{sv}udd)", m_session.c_str(), nullptr, m_node, x, y));
}

bool PortalSession::MovePointerBy(double dx, double dy) {
    return Notify("NotifyPointerMotion", g_variant_new("(oa{sv}dd)", m_session.c_str(), nullptr, dx, dy));
}

bool PortalSession::Button(int code, bool pressed) {
    return Notify("NotifyPointerButton",
                  g_variant_new("(oa{sv}iu)", m_session.c_str(), nullptr, code, pressed ? 1u : 0u));
}

bool PortalSession::Key(uint32_t keysym, bool pressed) {
    return Notify("NotifyKeyboardKeysym", g_variant_new("(oa{sv}iu)", m_session.c_str(), nullptr,
                                                        static_cast<gint32>(keysym), pressed ? 1u : 0u));
}

bool PortalSession::Closed() {
    m_bus->Dispatch();
    return m_closed;
}
