#include "platform/wayland/PipeWireStream.h"

#include <linux/dma-buf.h>
#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace {

std::optional<PixelLayout> LayoutOf(uint32_t format) {
    switch (format) {
        case SPA_VIDEO_FORMAT_BGRx:
        case SPA_VIDEO_FORMAT_BGRA:
            return PixelLayout::Bgrx;
        case SPA_VIDEO_FORMAT_RGBx:
        case SPA_VIDEO_FORMAT_RGBA:
            return PixelLayout::Rgbx;
        case SPA_VIDEO_FORMAT_xRGB:
        case SPA_VIDEO_FORMAT_ARGB:
            return PixelLayout::Xrgb;
        case SPA_VIDEO_FORMAT_xBGR:
        case SPA_VIDEO_FORMAT_ABGR:
            return PixelLayout::Xbgr;
        case SPA_VIDEO_FORMAT_RGB:
            return PixelLayout::Rgb;
        case SPA_VIDEO_FORMAT_BGR:
            return PixelLayout::Bgr;
        default:
            return std::nullopt;
    }
}

bool HasPicture(const spa_buffer* buffer) {
    if (buffer->n_datas < 1 || buffer->datas[0].chunk == nullptr) {
        return false;
    }
    const spa_data& data = buffer->datas[0];
    // A pointer-only update carries metadata and no pixels.
    if (data.chunk->size == 0 || (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0) {
        return false;
    }
    const auto* header = static_cast<const spa_meta_header*>(
        spa_buffer_find_meta_data(buffer, SPA_META_Header, sizeof(spa_meta_header)));
    if (header != nullptr && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED) != 0) {
        return false;
    }
    return data.data != nullptr || (data.type == SPA_DATA_DmaBuf && data.fd >= 0);
}

// A DMA-BUF the stream did not map: mapped for one read, with the kernel told when the read
// starts and ends so that the GPU's writes are visible.
class DmaBufMapping {
public:
    explicit DmaBufMapping(const spa_data& data) : m_fd(static_cast<int>(data.fd)) {
        m_size = static_cast<size_t>(data.maxsize) + data.mapoffset;
        void* address = mmap(nullptr, m_size, PROT_READ, MAP_SHARED, m_fd, 0);
        if (address == MAP_FAILED) {
            return;
        }
        m_address = address;
        Sync(DMA_BUF_SYNC_START);
        m_data = static_cast<const uint8_t*>(address) + data.mapoffset;
    }
    ~DmaBufMapping() {
        if (m_address != nullptr) {
            Sync(DMA_BUF_SYNC_END);
            munmap(m_address, m_size);
        }
    }
    DmaBufMapping(const DmaBufMapping&) = delete;
    DmaBufMapping& operator=(const DmaBufMapping&) = delete;
    const uint8_t* Data() const { return m_data; }

private:
    void Sync(uint64_t flags) {
        dma_buf_sync sync{};
        sync.flags = flags | DMA_BUF_SYNC_READ;
        ioctl(m_fd, DMA_BUF_IOCTL_SYNC, &sync);
    }
    int m_fd;
    size_t m_size = 0;
    void* m_address = nullptr;
    const uint8_t* m_data = nullptr;
};

// Holds the thread loop's lock for a scope.
class LoopLock {
public:
    explicit LoopLock(pw_thread_loop* loop) : m_loop(loop) { pw_thread_loop_lock(m_loop); }
    ~LoopLock() { pw_thread_loop_unlock(m_loop); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pw_thread_loop* m_loop;
};

}  // namespace

struct PipeWireStream::Hooks {
    spa_hook core{};
    spa_hook stream{};
    pw_core_events coreEvents{};
    pw_stream_events streamEvents{};
};

PipeWireStream::PipeWireStream() : m_hooks(std::make_unique<Hooks>()) {}

std::unique_ptr<PipeWireStream> PipeWireStream::Open(int fd, uint32_t node, std::string* error) {
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
    std::unique_ptr<PipeWireStream> stream(new PipeWireStream());
    if (!stream->Start(fd, node, error)) {
        return nullptr;
    }
    return stream;
}

bool PipeWireStream::Start(int fd, uint32_t node, std::string* error) {
    const auto failed = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        if (fd >= 0 && m_core == nullptr) {
            close(fd);
        }
        return false;
    };
    m_loop = pw_thread_loop_new("wenzo-capture", nullptr);
    if (m_loop == nullptr) {
        return failed("cannot start a PipeWire loop");
    }
    m_context = pw_context_new(pw_thread_loop_get_loop(m_loop), nullptr, 0);
    if (m_context == nullptr) {
        return failed("cannot create a PipeWire context");
    }
    if (pw_thread_loop_start(m_loop) < 0) {
        return failed("cannot start the PipeWire thread");
    }
    LoopLock lock(m_loop);
    m_core = fd >= 0 ? pw_context_connect_fd(m_context, fd, nullptr, 0) : pw_context_connect(m_context, nullptr, 0);
    if (m_core == nullptr) {
        if (fd >= 0) {
            // pw_context_connect_fd closes the descriptor on failure too.
            fd = -1;
        }
        return failed("cannot connect to PipeWire");
    }
    m_hooks->coreEvents.version = PW_VERSION_CORE_EVENTS;
    m_hooks->coreEvents.error = [](void* self, uint32_t id, int, int res, const char* message) {
        if (id == PW_ID_CORE) {
            static_cast<PipeWireStream*>(self)->Fail(std::string("PipeWire: ") +
                                                     (message ? message : std::strerror(-res)));
        }
    };
    pw_core_add_listener(m_core, &m_hooks->core, &m_hooks->coreEvents, this);

    m_stream = pw_stream_new(m_core, "wenzo-capture",
                             pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                               PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    if (m_stream == nullptr) {
        return failed("cannot create a PipeWire stream");
    }
    m_hooks->streamEvents.version = PW_VERSION_STREAM_EVENTS;
    m_hooks->streamEvents.state_changed = [](void* self, pw_stream_state, pw_stream_state state, const char* why) {
        static_cast<PipeWireStream*>(self)->OnStateChanged(state, why);
    };
    m_hooks->streamEvents.param_changed = [](void* self, uint32_t id, const spa_pod* param) {
        if (id == SPA_PARAM_Format) {
            static_cast<PipeWireStream*>(self)->OnFormat(param);
        }
    };
    m_hooks->streamEvents.remove_buffer = [](void* self, pw_buffer* buffer) {
        static_cast<PipeWireStream*>(self)->OnRemoveBuffer(buffer);
    };
    m_hooks->streamEvents.process = [](void* self) { static_cast<PipeWireStream*>(self)->OnProcess(); };
    pw_stream_add_listener(m_stream, &m_hooks->stream, &m_hooks->streamEvents, this);

    uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    spa_rectangle sizeDefault{1920, 1080};
    spa_rectangle sizeMin{1, 1};
    spa_rectangle sizeMax{16384, 16384};
    // The program reads a few times a second; more frames would only cost the compositor.
    spa_fraction rateDefault{30, 1};
    spa_fraction rateMin{0, 1};
    spa_fraction rateMax{30, 1};
    const spa_pod* params[1];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(11, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                               SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR,
                               SPA_VIDEO_FORMAT_RGB, SPA_VIDEO_FORMAT_BGR),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&sizeDefault, &sizeMin, &sizeMax),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rateDefault, &rateMin, &rateMax)));
    const auto flags = static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS);
    if (pw_stream_connect(m_stream, PW_DIRECTION_INPUT, node, flags, params, 1) < 0) {
        return failed("cannot connect the PipeWire stream to node " + std::to_string(node));
    }
    return true;
}

PipeWireStream::~PipeWireStream() {
    if (m_loop != nullptr) {
        {
            LoopLock lock(m_loop);
            if (m_stream != nullptr) {
                pw_stream_destroy(m_stream);
            }
            if (m_core != nullptr) {
                pw_core_disconnect(m_core);
            }
        }
        pw_thread_loop_stop(m_loop);
    }
    if (m_context != nullptr) {
        pw_context_destroy(m_context);
    }
    if (m_loop != nullptr) {
        pw_thread_loop_destroy(m_loop);
    }
}

void PipeWireStream::Fail(std::string why) {
    if (m_failure.empty()) {
        m_failure = std::move(why);
    }
    pw_thread_loop_signal(m_loop, false);
}

void PipeWireStream::OnStateChanged(int state, const char* error) {
    if (state == PW_STREAM_STATE_ERROR) {
        Fail(std::string("the screen stream failed: ") + (error ? error : "unknown error"));
    } else if (state == PW_STREAM_STATE_UNCONNECTED) {
        Fail("the screen stream ended (the shared screen or window is gone)");
    }
}

void PipeWireStream::OnFormat(const spa_pod* param) {
    if (param == nullptr) {
        return;
    }
    spa_video_info_raw info{};
    if (spa_format_video_raw_parse(param, &info) < 0) {
        return;
    }
    m_layout = LayoutOf(info.format);
    m_formatSize = {static_cast<int>(info.size.width), static_cast<int>(info.size.height)};
    if (!m_layout) {
        Fail("the screen stream offers no pixel format the program reads");
        return;
    }
    uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof storage);
    const int dataTypes = (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_DmaBuf);
    const spa_pod* params[3];
    params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType, SPA_POD_Int(dataTypes)));
    params[1] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_VideoCrop),
        SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_region))));
    params[2] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
        SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header))));
    pw_stream_update_params(m_stream, params, 3);
}

void PipeWireStream::OnRemoveBuffer(pw_buffer* buffer) {
    if (buffer == m_held) {
        m_held = nullptr;
    }
}

Rect PipeWireStream::CropOf(const spa_buffer* buffer) const {
    const Rect whole{0, 0, m_formatSize.width, m_formatSize.height};
    const auto* region = static_cast<const spa_meta_region*>(
        spa_buffer_find_meta_data(buffer, SPA_META_VideoCrop, sizeof(spa_meta_region)));
    if (region == nullptr || !spa_meta_region_is_valid(region)) {
        return whole;
    }
    const Rect crop{region->region.position.x, region->region.position.y,
                    region->region.position.x + static_cast<int>(region->region.size.width),
                    region->region.position.y + static_cast<int>(region->region.size.height)};
    // A crop reaching outside the frame is not to be trusted with reads.
    if (crop.left < 0 || crop.top < 0 || crop.right > whole.right || crop.bottom > whole.bottom) {
        return whole;
    }
    return crop;
}

void PipeWireStream::OnProcess() {
    pw_buffer* newest = nullptr;
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(m_stream)) {
        if (HasPicture(buffer->buffer)) {
            if (newest != nullptr) {
                pw_stream_queue_buffer(m_stream, newest);
            }
            newest = buffer;
        } else {
            pw_stream_queue_buffer(m_stream, buffer);
        }
    }
    if (newest == nullptr) {
        return;
    }
    if (m_held != nullptr) {
        pw_stream_queue_buffer(m_stream, m_held);
    }
    m_held = newest;
    m_crop = CropOf(newest->buffer);
    ++m_frames;
    pw_thread_loop_signal(m_loop, false);
}

bool PipeWireStream::WaitForFrames(uint64_t count, int timeoutMs) {
    LoopLock lock(m_loop);
    timespec deadline{};
    pw_thread_loop_get_time(m_loop, &deadline, static_cast<int64_t>(timeoutMs) * SPA_NSEC_PER_MSEC);
    while (m_frames < count && m_failure.empty()) {
        if (pw_thread_loop_timed_wait_full(m_loop, &deadline) != 0) {
            break;
        }
    }
    return m_frames >= count;
}

Size PipeWireStream::FrameSize() {
    LoopLock lock(m_loop);
    if (m_held == nullptr) {
        return {};
    }
    return {m_crop.Width(), m_crop.Height()};
}

Bitmap PipeWireStream::Capture(const Rect& rect) {
    LoopLock lock(m_loop);
    if (m_held == nullptr || !m_layout) {
        return CopyFrameRect(FrameView{}, rect);
    }
    const spa_data& data = m_held->buffer->datas[0];
    std::optional<DmaBufMapping> mapping;
    const uint8_t* base = static_cast<const uint8_t*>(data.data);
    if (base == nullptr) {
        mapping.emplace(data);
        base = mapping->Data();
    }
    FrameView frame;
    frame.layout = *m_layout;
    frame.stride = data.chunk->stride > 0 ? data.chunk->stride : m_formatSize.width * BytesPerPixel(*m_layout);
    const size_t needed = static_cast<size_t>(frame.stride) * static_cast<size_t>(m_formatSize.height);
    const size_t offset = data.chunk->offset % (data.maxsize > 0 ? data.maxsize : 1);
    if (base != nullptr && offset + needed <= data.maxsize) {
        // The crop becomes the picture: its top-left corner is the source's (0, 0).
        frame.data = base + offset + static_cast<size_t>(m_crop.top) * frame.stride +
                     static_cast<size_t>(m_crop.left) * BytesPerPixel(*m_layout);
        frame.width = m_crop.Width();
        frame.height = m_crop.Height();
    }
    return CopyFrameRect(frame, rect);
}

uint64_t PipeWireStream::FrameCount() {
    LoopLock lock(m_loop);
    return m_frames;
}

bool PipeWireStream::Failed(std::string* why) {
    LoopLock lock(m_loop);
    if (why != nullptr) {
        *why = m_failure;
    }
    return !m_failure.empty();
}
