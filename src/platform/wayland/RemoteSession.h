#pragma once

#include <cstdint>
#include <string>

// A desktop session that shares one screen or window and takes pointer and keyboard input for it:
// the desktop portal (asks the user), or a compositor's own interface (no dialog; tests).
class RemoteSession {
public:
    enum class Outcome { Started, Declined, Unavailable, Failed };

    // What Start produced: the PipeWire remote (-1: the user's own daemon) and the node to read.
    struct Stream {
        int pipeWireFd = -1;
        uint32_t node = 0;
        bool isWindow = false;
    };

    virtual ~RemoteSession() = default;

    // Opens the session (a dialog may be shown) and starts it; the text says why when it did not.
    // The source is recorded without the pointer, neither drawn nor as metadata: with metadata,
    // mutter sends pointer-only buffers, and one queued right beside a picture can take the
    // picture's place in the stream; on a still screen the picture then never arrives and the kept
    // frame is stale for good. So the program knows of the pointer only where it put it.
    virtual Outcome Start(Stream& stream, std::string& why) = 0;
    // A token that lets the next session start without a dialog; empty when the desktop gave none.
    virtual std::string RestoreToken() const { return {}; }

    // Pointer motion in the shared source's pixels.
    virtual bool MovePointer(double x, double y) = 0;
    // Motion by an offset, from wherever the pointer is.
    virtual bool MovePointerBy(double dx, double dy) = 0;
    // Linux input button codes (BTN_LEFT 0x110 ...).
    virtual bool Button(int code, bool pressed) = 0;
    virtual bool Key(uint32_t keysym, bool pressed) = 0;
    // Whether the desktop has ended the session (the user stopped sharing).
    virtual bool Closed() = 0;
};
