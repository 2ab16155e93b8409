#pragma once

#include <memory>
#include <string>

#include "platform/wayland/BusLink.h"
#include "platform/wayland/RemoteSession.h"

// GNOME's compositor's own remote-desktop and screen-cast interfaces: no dialog, the whole monitor
// (or the focused window). Meant for tests and for sessions that have no portal.
class MutterSession final : public RemoteSession {
public:
    MutterSession(std::unique_ptr<BusLink> bus, bool recordWindow);
    ~MutterSession() override;

    Outcome Start(Stream& stream, std::string& why) override;
    bool MovePointer(double x, double y) override;
    bool MovePointerBy(double dx, double dy) override;
    bool Button(int code, bool pressed) override;
    bool Key(uint32_t keysym, bool pressed) override;
    bool Closed() override;

private:
    bool Notify(const char* method, GVariant* params);

    std::unique_ptr<BusLink> m_bus;
    bool m_recordWindow;
    std::string m_session;
    std::string m_stream;
    unsigned m_closedSignal = 0;
    bool m_closed = false;
    bool m_started = false;
};
