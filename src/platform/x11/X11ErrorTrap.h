#pragma once

struct _XDisplay;

// Catches X protocol errors on one connection while it lives. Xlib's default handler ends the
// process, but a window may vanish between any two requests; with a trap in place the request
// simply fails. Every entry point of the backend holds one, so errors of earlier asynchronous
// requests (which arrive with a later reply) are also caught. Errors of other connections go on
// to the handler that was installed before.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(_XDisplay* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; true when one of them failed
    // since the trap was set (or since the last call).
    bool SyncFailed();
    bool Failed() const { return m_errorCode != 0; }
    void Clear() { m_errorCode = 0; }

    // Called by the installed handler; false when no trap on this thread owns the connection.
    static bool Record(_XDisplay* display, int errorCode);

private:
    _XDisplay* m_display;
    X11ErrorTrap* m_outer;
    void* m_previousHandler;
    int m_errorCode = 0;
};
