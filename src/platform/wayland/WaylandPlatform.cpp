#include "platform/wayland/WaylandPlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/KeyMapping.h"
#include "platform/PlatformOptions.h"
#include "platform/wayland/BusLink.h"
#include "platform/wayland/MutterSession.h"
#include "platform/wayland/PortalSession.h"

namespace {

constexpr int16_t kKeyDown = static_cast<int16_t>(0x8000);
constexpr int kFirstFrameTimeoutMs = 5000;
// The compositor drops a click that follows its session's start too closely.
constexpr int kWarmUpMs = 200;
constexpr uint32_t kShiftLeft = 0xffe1;
// Linux input button codes.
constexpr int kButtonLeft = 0x110;
constexpr int kButtonRight = 0x111;
constexpr int kButtonMiddle = 0x112;

}  // namespace

std::unique_ptr<Platform> CreateWaylandPlatform(const PlatformOptions& options, std::string* error) {
    std::string why;
    std::unique_ptr<BusLink> bus = BusLink::Open(&why);
    if (!bus) {
        if (error) {
            *error = why;
        }
        return nullptr;
    }
    // Tests (and desktops without a portal) may use GNOME's own interfaces, which ask no one.
    const char* provider = std::getenv("WENZO_WAYLAND_SESSION");
    const char* source = std::getenv("WENZO_WAYLAND_SOURCE");
    std::unique_ptr<RemoteSession> session;
    if (provider && std::string_view(provider) == "mutter") {
        session = std::make_unique<MutterSession>(std::move(bus), source && std::string_view(source) == "window");
    } else {
        session = std::make_unique<PortalSession>(std::move(bus), options.savedPermission);
    }
    return WaylandPlatform::Start(std::move(session), options.savePermission);
}

std::unique_ptr<WaylandPlatform> WaylandPlatform::Start(std::unique_ptr<RemoteSession> session,
                                                        const std::function<void(const std::string&)>& saveToken) {
    std::unique_ptr<WaylandPlatform> platform(new WaylandPlatform());
    platform->m_session = std::move(session);
    RemoteSession::Stream stream;
    std::string why;
    switch (platform->m_session->Start(stream, why)) {
        case RemoteSession::Outcome::Started:
            break;
        case RemoteSession::Outcome::Declined:
            platform->m_problem = "Screen sharing was not allowed (" + why +
                                  "), so Wenzo can neither see nor play the game. Restart Wenzo and allow "
                                  "sharing the screen or the browser's window, with remote interaction.";
            return platform;
        case RemoteSession::Outcome::Unavailable:
            platform->m_problem = "This Wayland desktop offers no screen sharing to Wenzo: " + why + ".";
            return platform;
        case RemoteSession::Outcome::Failed:
            platform->m_problem = "Screen sharing could not start: " + why + ".";
            return platform;
    }
    platform->m_isWindow = stream.isWindow;
    platform->m_stream = PipeWireStream::Open(stream.pipeWireFd, stream.node, &why);
    if (!platform->m_stream) {
        platform->m_problem = "Screen sharing started, but its picture cannot be read: " + why + ".";
        return platform;
    }
    const std::string token = platform->m_session->RestoreToken();
    if (!token.empty() && saveToken) {
        saveToken(token);
    }
    if (!platform->m_stream->WaitForFrames(1, kFirstFrameTimeoutMs)) {
        std::string failure;
        platform->m_stream->Failed(&failure);
        platform->m_problem = "The shared screen sends no picture" + (failure.empty() ? "" : ": " + failure) + ".";
        return platform;
    }
    platform->WarmUp();
    return platform;
}

WaylandPlatform::~WaylandPlatform() {
    // Nothing may stay pressed after the program is gone.
    for (const int key : std::set<int>(m_keysDown)) {
        SendKey(KeyboardInput{static_cast<uint16_t>(key), 0, InputFlags::kKeyUp, 0, 0});
    }
    for (const int code : m_buttonsDown) {
        m_session->Button(code, false);
    }
    m_stream.reset();
    m_session.reset();
}

void WaylandPlatform::WarmUp() {
    // The compositor makes its virtual keyboard at the first key and loses that key: spend it on a
    // Shift. A click right after the start is lost too: nudge the pointer (by nothing, so that the
    // user's pointer stays where it is), wait, nudge again.
    m_session->Key(kShiftLeft, true);
    m_session->Key(kShiftLeft, false);
    m_session->MovePointerBy(0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(kWarmUpMs));
    m_session->MovePointerBy(0, 0);
    // Where the user's pointer is cannot be known; the middle of the source stands for it.
    const Size size = m_stream->FrameSize();
    m_lastTarget = {size.width / 2, size.height / 2};
}

bool WaylandPlatform::Live() {
    if (!m_stream) {
        return false;
    }
    std::string why;
    const bool failed = m_stream->Failed(&why);
    const bool closed = m_session->Closed();
    if ((failed || closed) && !m_reportedEnd) {
        m_reportedEnd = true;
        std::fprintf(stderr, "wenzo: screen sharing ended%s%s; restart Wenzo to share again\n", why.empty() ? "" : ": ",
                     why.c_str());
    }
    return !failed && !closed;
}

Rect WaylandPlatform::SourceRect() {
    const Size size = m_stream ? m_stream->FrameSize() : Size{};
    return {0, 0, size.width, size.height};
}

bool WaylandPlatform::WaitForFrames(uint64_t count, int timeoutMs) {
    return m_stream && m_stream->WaitForFrames(count, timeoutMs);
}

uint64_t WaylandPlatform::FrameCount() {
    return m_stream ? m_stream->FrameCount() : 0;
}

std::vector<WindowHandle> WaylandPlatform::TopLevelWindows() {
    if (!Live() || SourceRect().Width() <= 0) {
        return {};
    }
    return {kSourceWindow};
}

std::vector<WindowHandle> WaylandPlatform::ChildWindows(WindowHandle) {
    return {};
}

std::string WaylandPlatform::WindowTitle(WindowHandle w) {
    if (w == kSourceWindow) {
        return m_isWindow ? "Shared window" : "Shared screen";
    }
    const auto own = m_ownWindows.find(w);
    return own != m_ownWindows.end() ? own->second.second : std::string();
}

std::string WaylandPlatform::WindowClass(WindowHandle w) {
    if (w == kSourceWindow) {
        return "WaylandScreenCast";
    }
    const auto own = m_ownWindows.find(w);
    return own != m_ownWindows.end() ? own->second.first : std::string();
}

bool WaylandPlatform::WindowRect(WindowHandle w, Rect& rect) {
    if ((w != kSourceWindow && w != kDesktop) || !Live()) {
        return false;
    }
    rect = SourceRect();
    return true;
}

bool WaylandPlatform::IsWindow(WindowHandle w) {
    return ((w == kSourceWindow || w == kDesktop) && Live()) || m_ownWindows.count(w) != 0;
}

bool WaylandPlatform::IsWindowVisible(WindowHandle w) {
    return (w == kSourceWindow && Live() && SourceRect().Width() > 0) || m_ownWindows.count(w) != 0;
}

bool WaylandPlatform::IsMinimized(WindowHandle) {
    return false;
}

WindowHandle WaylandPlatform::Parent(WindowHandle w) {
    return w == kDesktop || w == 0 ? 0 : kDesktop;
}

WindowHandle WaylandPlatform::DesktopWindow() {
    return kDesktop;
}

WindowHandle WaylandPlatform::WindowFromPoint(Point screen) {
    return Live() && SourceRect().Contains(screen) ? kSourceWindow : 0;
}

WindowHandle WaylandPlatform::ForegroundWindow() {
    // No client may know which window is in front, nor (with the pointer left out of the stream)
    // where the user's pointer is: the shared source, which the user chose to share, counts as in front.
    if (!Live() || SourceRect().Width() <= 0) {
        return 0;
    }
    return kSourceWindow;
}

bool WaylandPlatform::SetForegroundWindow(WindowHandle w) {
    // Raising a window is not possible; the source is in front as far as the program can tell.
    return w == kSourceWindow && Live();
}

WindowHandle WaylandPlatform::FindWindow(std::string_view className, std::string_view title) {
    for (const WindowHandle w : TopLevelWindows()) {
        if ((className.empty() || WindowClass(w) == className) && (title.empty() || WindowTitle(w) == title)) {
            return w;
        }
    }
    for (const auto& [handle, names] : m_ownWindows) {
        if ((className.empty() || names.first == className) && (title.empty() || names.second == title)) {
            return handle;
        }
    }
    return 0;
}

ShellKind WaylandPlatform::ShellWindowKind(WindowHandle w) {
    return w == kDesktop ? ShellKind::Desktop : ShellKind::None;
}

Bitmap WaylandPlatform::CaptureScreen(const Rect& screen) {
    if (!m_stream) {
        return screen.Width() > 0 && screen.Height() > 0 ? Bitmap(screen.Width(), screen.Height()) : Bitmap();
    }
    return m_stream->Capture(screen);
}

void WaylandPlatform::Move(Point p) {
    // The pointer cannot leave the shared source through it; the compositor would stop it at the edge.
    const Rect source = SourceRect();
    if (source.Width() > 0 && source.Height() > 0) {
        p = {std::clamp(p.x, source.left, source.right - 1), std::clamp(p.y, source.top, source.bottom - 1)};
    }
    m_session->MovePointer(p.x, p.y);
    m_lastTarget = p;
}

bool WaylandPlatform::SendMouse(const MouseInput& input) {
    using namespace InputFlags;
    if (input.flags & kMouseMove) {
        const Rect source = SourceRect();
        if (input.flags & kMouseAbsolute) {
            Move({AbsoluteToPixel(input.dx, source.Width()), AbsoluteToPixel(input.dy, source.Height())});
        } else {
            Move({m_lastTarget.x + input.dx, m_lastTarget.y + input.dy});
        }
    }
    const std::pair<uint32_t, std::pair<int, bool>> buttons[] = {
        {kMouseLeftDown, {kButtonLeft, true}},     {kMouseLeftUp, {kButtonLeft, false}},
        {kMouseRightDown, {kButtonRight, true}},   {kMouseRightUp, {kButtonRight, false}},
        {kMouseMiddleDown, {kButtonMiddle, true}}, {kMouseMiddleUp, {kButtonMiddle, false}},
    };
    bool ok = true;
    for (const auto& [flag, action] : buttons) {
        if (input.flags & flag) {
            ok = m_session->Button(action.first, action.second) && ok;
            if (action.second) {
                m_buttonsDown.insert(action.first);
            } else {
                m_buttonsDown.erase(action.first);
            }
        }
    }
    return ok;
}

bool WaylandPlatform::SendKey(const KeyboardInput& input) {
    const unsigned long keysym = KeysymsForVirtualKey(input.virtualKey)[0];
    if (keysym == 0) {
        return false;
    }
    const bool pressed = (input.flags & InputFlags::kKeyUp) == 0;
    if (!m_session->Key(static_cast<uint32_t>(keysym), pressed)) {
        return false;
    }
    if (pressed) {
        m_keysDown.insert(input.virtualKey);
    } else {
        m_keysDown.erase(input.virtualKey);
    }
    return true;
}

unsigned WaylandPlatform::SendInput(const std::vector<InputRecord>& records) {
    if (!Live()) {
        return 0;
    }
    unsigned sent = 0;
    for (const InputRecord& record : records) {
        const bool ok = record.type == InputRecord::Type::Mouse ? SendMouse(record.mouse) : SendKey(record.keyboard);
        sent += ok ? 1 : 0;
    }
    return sent;
}

Point WaylandPlatform::CursorPos() {
    return m_lastTarget;
}

void WaylandPlatform::SetCursorPos(Point screen) {
    if (Live()) {
        Move(screen);
    }
}

int16_t WaylandPlatform::AsyncKeyState(int virtualKey) {
    // The user's own keys and buttons are not visible to clients; only what the program holds is.
    switch (virtualKey) {
        case VirtualKey::kLeftButton:
            return m_buttonsDown.count(kButtonLeft) ? kKeyDown : 0;
        case VirtualKey::kRightButton:
            return m_buttonsDown.count(kButtonRight) ? kKeyDown : 0;
        case VirtualKey::kMiddleButton:
            return m_buttonsDown.count(kButtonMiddle) ? kKeyDown : 0;
        default:
            return m_keysDown.count(virtualKey) ? kKeyDown : 0;
    }
}

bool WaylandPlatform::ButtonsSwapped() {
    // Input goes in by button code, after any swap the desktop applies to the user's mouse.
    return false;
}

Size WaylandPlatform::ScreenSize() {
    const Rect source = SourceRect();
    return {source.Width(), source.Height()};
}

Size WaylandPlatform::ScreenDensity() {
    return {96, 96};
}

WindowHandle WaylandPlatform::RegisterOwnWindow(uintptr_t nativeId, std::string_view className,
                                                std::string_view title) {
    const auto handle = static_cast<WindowHandle>(nativeId);
    if (handle == 0 || handle == kSourceWindow || handle == kDesktop) {
        return 0;
    }
    m_ownWindows[handle] = {std::string(className), std::string(title)};
    return handle;
}

void WaylandPlatform::UnregisterOwnWindow(WindowHandle w) {
    m_ownWindows.erase(w);
}

uint32_t WaylandPlatform::TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void WaylandPlatform::Sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
