#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Platform.h"
#include "platform/wayland/FrameCopy.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct pw_buffer;
struct spa_buffer;

// The shared screen or window as a PipeWire video stream. Frames come only when something on the
// source changes, so the newest one is held until the next arrives and every capture reads it.
// The source must be recorded without the pointer: see RemoteSession.
// The stream runs on a thread of its own; the calls here may come from any one thread.
class PipeWireStream {
public:
    // Connects to node on the PipeWire remote behind fd (handed over by a portal; this object owns
    // it), or on the user's own PipeWire daemon when fd is -1. Null with a reason on failure.
    static std::unique_ptr<PipeWireStream> Open(int fd, uint32_t node, std::string* error);
    ~PipeWireStream();
    PipeWireStream(const PipeWireStream&) = delete;
    PipeWireStream& operator=(const PipeWireStream&) = delete;

    // Waits until at least `count` frames have arrived in all, the stream failed, or the time is up.
    bool WaitForFrames(uint64_t count, int timeoutMs);
    // The source's picture size (a window stream's crop); 0 x 0 before the first frame.
    Size FrameSize();
    // Pixels of rect in source coordinates; black outside the picture and before the first frame.
    Bitmap Capture(const Rect& rect);
    uint64_t FrameCount();
    // The stream ended or never started; the reason is kept.
    bool Failed(std::string* why);

private:
    PipeWireStream();
    bool Start(int fd, uint32_t node, std::string* error);
    void OnProcess();
    void OnFormat(const struct spa_pod* param);
    void OnStateChanged(int state, const char* error);
    void OnRemoveBuffer(pw_buffer* buffer);
    Rect CropOf(const spa_buffer* buffer) const;
    void Fail(std::string why);

    pw_thread_loop* m_loop = nullptr;
    pw_context* m_context = nullptr;
    pw_core* m_core = nullptr;
    pw_stream* m_stream = nullptr;
    struct Hooks;
    std::unique_ptr<Hooks> m_hooks;

    // Guarded by the loop's lock.
    std::optional<PixelLayout> m_layout;
    Size m_formatSize;
    pw_buffer* m_held = nullptr;
    Rect m_crop;
    uint64_t m_frames = 0;
    std::string m_failure;
};
