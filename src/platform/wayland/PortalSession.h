#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/wayland/BusLink.h"
#include "platform/wayland/RemoteSession.h"

// The desktop portal's remote-desktop session with a screen-cast source on it: the user picks a
// monitor or a window and allows input in the desktop's own dialog. Where the portal can remember
// the choice, the token it returns skips the dialog next time.
class PortalSession final : public RemoteSession {
public:
    PortalSession(std::unique_ptr<BusLink> bus, std::string restoreToken);
    ~PortalSession() override;

    Outcome Start(Stream& stream, std::string& why) override;
    std::string RestoreToken() const override { return m_newToken; }
    bool MovePointer(double x, double y) override;
    bool MovePointerBy(double dx, double dy) override;
    bool Button(int code, bool pressed) override;
    bool Key(uint32_t keysym, bool pressed) override;
    bool Closed() override;

    // How long the user has to answer the dialog.
    static constexpr int kDialogTimeoutMs = 5 * 60 * 1000;

private:
    // Sends a request and waits for its Response; code 0 is success, 1 the user declined.
    GVariant* Request(const char* interface, const char* method, GVariant* params, const std::string& token,
                      int timeoutMs, uint32_t& code, std::string& why);
    std::string NextToken();
    uint32_t PortalVersion(const char* interface);
    uint32_t PortalProperty(const char* interface, const char* name, uint32_t fallback);
    bool Notify(const char* method, GVariant* params);

    std::unique_ptr<BusLink> m_bus;
    std::string m_restoreToken;
    std::string m_newToken;
    std::string m_session;
    uint32_t m_node = 0;
    unsigned m_closedSignal = 0;
    unsigned m_tokenCount = 0;
    bool m_closed = false;
    bool m_started = false;
};
