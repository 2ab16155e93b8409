#pragma once

#include <functional>
#include <memory>
#include <string>

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GMainContext GMainContext;
typedef struct _GVariant GVariant;
typedef struct _GVariantType GVariantType;
typedef struct _GUnixFDList GUnixFDList;

// The session bus as the desktop sessions use it: calls with a time-out, and signals delivered on a
// main context of this object's own, so that waiting for one never runs the toolkit's events.
class BusLink {
public:
    // Null with a reason when there is no session bus.
    static std::unique_ptr<BusLink> Open(std::string* error);
    ~BusLink();
    BusLink(const BusLink&) = delete;
    BusLink& operator=(const BusLink&) = delete;

    // A method call; the reply (owned by the caller, g_variant_unref) or null with the error's text.
    // params is consumed when floating. fds receives file descriptors the reply carries.
    GVariant* Call(const char* destination, const char* path, const char* interface, const char* method,
                   GVariant* params, const GVariantType* replyType, int timeoutMs, std::string* error,
                   GUnixFDList** fds = nullptr);
    // Whether a name has an owner on the bus now.
    bool HasOwner(const char* name);
    // Reads a property; null when it cannot be read.
    GVariant* Property(const char* destination, const char* path, const char* interface, const char* name);

    using SignalHandler = std::function<void(GVariant* parameters)>;
    // Delivers matching signals to handler while the returned id is subscribed (path may be null).
    unsigned Subscribe(const char* sender, const char* path, const char* interface, const char* member,
                       SignalHandler handler);
    void Unsubscribe(unsigned id);
    // Runs this object's signal deliveries until done() holds or the time is up; returns done().
    bool WaitUntil(const std::function<bool()>& done, int timeoutMs);
    // Delivers the signals that have arrived, without waiting.
    void Dispatch();

    std::string UniqueName() const;
    GDBusConnection* Connection() const { return m_connection; }

private:
    BusLink(GDBusConnection* connection, GMainContext* context);

    GDBusConnection* m_connection;
    GMainContext* m_context;
};
