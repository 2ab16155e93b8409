#include "platform/wayland/MutterSession.h"

#include <gio/gio.h>

namespace {

constexpr const char* kRemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kScreenCast = "org.gnome.Mutter.ScreenCast";
constexpr int kCallTimeoutMs = 10000;
constexpr int kStreamTimeoutMs = 10000;
// The pointer is neither drawn nor sent (see RemoteSession::Start).
constexpr uint32_t kCursorHidden = 0;

std::string TakePath(GVariant* reply) {
    const gchar* path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    std::string text = path ? path : "";
    g_variant_unref(reply);
    return text;
}

}  // namespace

MutterSession::MutterSession(std::unique_ptr<BusLink> bus, bool recordWindow)
    : m_bus(std::move(bus)), m_recordWindow(recordWindow) {}

MutterSession::~MutterSession() {
    m_bus->Unsubscribe(m_closedSignal);
    if (!m_session.empty() && !m_closed) {
        GVariant* reply = m_bus->Call(kRemoteDesktop, m_session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
                                      "Stop", nullptr, nullptr, kCallTimeoutMs, nullptr);
        if (reply) {
            g_variant_unref(reply);
        }
    }
}

RemoteSession::Outcome MutterSession::Start(Stream& stream, std::string& why) {
    if (!m_bus->HasOwner(kRemoteDesktop) || !m_bus->HasOwner(kScreenCast)) {
        why = "the compositor offers no remote-desktop interface (org.gnome.Mutter.RemoteDesktop)";
        return Outcome::Unavailable;
    }
    GVariant* reply = m_bus->Call(kRemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", kRemoteDesktop, "CreateSession",
                                  nullptr, G_VARIANT_TYPE("(o)"), kCallTimeoutMs, &why);
    if (!reply) {
        return Outcome::Failed;
    }
    m_session = TakePath(reply);
    m_closedSignal = m_bus->Subscribe(kRemoteDesktop, m_session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session",
                                      "Closed", [this](GVariant*) { m_closed = true; });
    GVariant* id =
        m_bus->Property(kRemoteDesktop, m_session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session", "SessionId");
    if (!id) {
        why = "the remote-desktop session has no id";
        return Outcome::Failed;
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&options, "{sv}", "remote-desktop-session-id", id);
    reply = m_bus->Call(kScreenCast, "/org/gnome/Mutter/ScreenCast", kScreenCast, "CreateSession",
                        g_variant_new("(a{sv})", &options), G_VARIANT_TYPE("(o)"), kCallTimeoutMs, &why);
    if (!reply) {
        return Outcome::Failed;
    }
    const std::string castSession = TakePath(reply);

    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "cursor-mode", g_variant_new_uint32(kCursorHidden));
    reply = m_recordWindow
                ? m_bus->Call(kScreenCast, castSession.c_str(), "org.gnome.Mutter.ScreenCast.Session", "RecordWindow",
                              g_variant_new("(a{sv})", &properties), G_VARIANT_TYPE("(o)"), kCallTimeoutMs, &why)
                : m_bus->Call(kScreenCast, castSession.c_str(), "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                              g_variant_new("(sa{sv})", "", &properties), G_VARIANT_TYPE("(o)"), kCallTimeoutMs, &why);
    if (!reply) {
        return Outcome::Failed;
    }
    m_stream = TakePath(reply);

    uint32_t node = 0;
    bool added = false;
    const unsigned signal = m_bus->Subscribe(kScreenCast, m_stream.c_str(), "org.gnome.Mutter.ScreenCast.Stream",
                                             "PipeWireStreamAdded", [&](GVariant* parameters) {
                                                 g_variant_get(parameters, "(u)", &node);
                                                 added = true;
                                             });
    reply = m_bus->Call(kRemoteDesktop, m_session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session", "Start", nullptr,
                        nullptr, kCallTimeoutMs, &why);
    if (!reply) {
        m_bus->Unsubscribe(signal);
        return Outcome::Failed;
    }
    g_variant_unref(reply);
    m_started = true;
    const bool arrived = m_bus->WaitUntil([&] { return added || m_closed; }, kStreamTimeoutMs);
    m_bus->Unsubscribe(signal);
    if (!arrived || !added) {
        why = "the compositor started no screen stream";
        return Outcome::Failed;
    }
    stream.pipeWireFd = -1;
    stream.node = node;
    stream.isWindow = m_recordWindow;
    return Outcome::Started;
}

bool MutterSession::Notify(const char* method, GVariant* params) {
    if (!m_started || m_closed) {
        g_variant_unref(g_variant_ref_sink(params));
        return false;
    }
    GVariant* reply = m_bus->Call(kRemoteDesktop, m_session.c_str(), "org.gnome.Mutter.RemoteDesktop.Session", method,
                                  params, nullptr, kCallTimeoutMs, nullptr);
    if (!reply) {
        return false;
    }
    g_variant_unref(reply);
    return true;
}

bool MutterSession::MovePointer(double x, double y) {
    return Notify("NotifyPointerMotionAbsolute", g_variant_new("(sdd)", m_stream.c_str(), x, y));
}

bool MutterSession::MovePointerBy(double dx, double dy) {
    return Notify("NotifyPointerMotionRelative", g_variant_new("(dd)", dx, dy));
}

bool MutterSession::Button(int code, bool pressed) {
    return Notify("NotifyPointerButton", g_variant_new("(ib)", code, pressed ? TRUE : FALSE));
}

bool MutterSession::Key(uint32_t keysym, bool pressed) {
    return Notify("NotifyKeyboardKeysym", g_variant_new("(ub)", keysym, pressed ? TRUE : FALSE));
}

bool MutterSession::Closed() {
    m_bus->Dispatch();
    return m_closed;
}
