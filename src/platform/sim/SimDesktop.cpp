/*
 * Implements an in-memory desktop: a map of windows keyed by handle, a topmost-first list of
 * top-level windows, a foreground handle, a cursor, key states, an input log and a virtual clock.
 * Capture fills the desktop background and then paints shown top-level windows from the bottom up,
 * each painting its shown children clipped to itself. Input records pass from SendInput to
 * ApplyMouse or ApplyKey, which update cursor and key state, choose a target, deliver an event to
 * its listener and log the result. Destroying, hiding or minimising the foreground window hands
 * the foreground on through FixForeground.
 */
#include "platform/sim/SimDesktop.h"

#include <algorithm>
#include <cmath>

// The desktop gets its default 1920x1080 screen.
std::unique_ptr<Platform> CreateSimPlatform() {
    return std::make_unique<SimDesktop>();
}

namespace {

// Right and bottom are exclusive: {0,0,10,10} and {10,0,20,10} give right 10 <= left 10, so a
// value-initialised Rect comes back instead of the overlap.
Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        return {};
    }
    return r;
}

// Zero or negative width or height counts as empty.
bool IsEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

// The cursor starts at the screen centre, e.g. (960, 540) on 1920x1080.
SimDesktop::SimDesktop(Size screen) : m_screen(screen) {
    m_cursor = {m_screen.width / 2, m_screen.height / 2};
}

SimDesktop::~SimDesktop() = default;

// The pointer points into the std::map and stays valid until that window is erased.
SimDesktop::Window* SimDesktop::Find(WindowHandle w) {
    auto it = m_windows.find(w);
    return it == m_windows.end() ? nullptr : &it->second;
}

const SimDesktop::Window* SimDesktop::Find(WindowHandle w) const {
    auto it = m_windows.find(w);
    return it == m_windows.end() ? nullptr : &it->second;
}

// Unknown handles, kDesktopHandle among them, are not top level.
bool SimDesktop::IsTopLevel(WindowHandle w) const {
    const Window* win = Find(w);
    return win && win->spec.parent == 0;
}

// Only the window's own flags count here; unlike IsWindowVisible, hidden ancestors are not looked
// at.
bool SimDesktop::IsShown(WindowHandle w) const {
    const Window* win = Find(w);
    return win && win->spec.visible && !win->spec.minimized;
}

// An unknown parent makes this fail with 0. Handles start at 0x100 and step by 0x10, so they never
// equal 0 or kDesktopHandle (0x10). A child is appended to its parent's children and never enters
// the z-order.
WindowHandle SimDesktop::CreateWindow(SimWindowSpec spec) {
    if (spec.parent != 0 && !Find(spec.parent)) {
        return 0;
    }
    const WindowHandle w = m_nextHandle;
    m_nextHandle += 0x10;
    // The parent and the activate decision are read before spec is moved into the map.
    const WindowHandle parent = spec.parent;
    const bool activate = spec.activate && spec.visible && !spec.minimized;
    m_windows[w].spec = std::move(spec);
    if (parent != 0) {
        Find(parent)->children.push_back(w);
    } else {
        // A new top-level window goes on top of the z-order even when hidden, but only a shown,
        // activating one takes the foreground.
        m_zOrder.insert(m_zOrder.begin(), w);
        if (activate) {
            m_foreground = w;
        }
    }
    return w;
}

void SimDesktop::DestroyWindow(WindowHandle w) {
    Window* win = Find(w);
    if (!win) {
        return;
    }
    // The children are iterated over a copy, because each child's destruction erases it from this
    // window's children vector.
    const std::vector<WindowHandle> children = win->children;
    for (WindowHandle child : children) {
        DestroyWindow(child);
    }
    win = Find(w);
    if (win->spec.parent != 0) {
        if (Window* parent = Find(win->spec.parent)) {
            std::erase(parent->children, w);
        }
    }
    RemoveFromZOrder(w);
    // Any RegisterOwnWindow mapping to w is dropped, so registering the same native id later
    // creates a fresh window.
    for (auto it = m_ownWindows.begin(); it != m_ownWindows.end();) {
        it = it->second == w ? m_ownWindows.erase(it) : std::next(it);
    }
    m_windows.erase(w);
    // When the foreground window goes, the foreground is cleared first so FixForeground picks a
    // replacement from the z-order.
    if (m_foreground == w) {
        m_foreground = 0;
        FixForeground();
    }
}

void SimDesktop::RemoveFromZOrder(WindowHandle w) {
    std::erase(m_zOrder, w);
}

// The foreground passes to the topmost shown ordinary window, as a window manager would do.
void SimDesktop::FixForeground() {
    // A still-shown foreground is kept. A replacement must be shown and have ShellKind::None; with
    // none found, the foreground stays 0.
    if (m_foreground != 0 && IsShown(m_foreground)) {
        return;
    }
    m_foreground = 0;
    for (WindowHandle w : m_zOrder) {
        if (IsShown(w) && Find(w)->spec.shellKind == ShellKind::None) {
            m_foreground = w;
            return;
        }
    }
}

void SimDesktop::SetTitle(WindowHandle w, std::string_view title) {
    if (Window* win = Find(w)) {
        win->spec.title = title;
    }
}

void SimDesktop::SetClassName(WindowHandle w, std::string_view className) {
    if (Window* win = Find(w)) {
        win->spec.className = className;
    }
}

// Descendants are shifted by the top-left offset only, never resized: moving {0,0,100,100} to
// {10,20,50,50} moves every descendant by (10,20). ChildWindows lists all descendants once each,
// so grandchildren are not shifted twice.
void SimDesktop::SetWindowRect(WindowHandle w, const Rect& rect) {
    Window* win = Find(w);
    if (!win) {
        return;
    }
    const int dx = rect.left - win->spec.rect.left;
    const int dy = rect.top - win->spec.rect.top;
    win->spec.rect = rect;
    if (dx == 0 && dy == 0) {
        return;
    }
    for (WindowHandle child : ChildWindows(w)) {
        Rect& r = Find(child)->spec.rect;
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
}

// Showing a window does not make it foreground; only a change to the current foreground re-checks
// it.
void SimDesktop::SetVisible(WindowHandle w, bool visible) {
    if (Window* win = Find(w)) {
        win->spec.visible = visible;
        if (m_foreground == w) {
            FixForeground();
        }
    }
}

void SimDesktop::SetMinimized(WindowHandle w, bool minimized) {
    if (Window* win = Find(w)) {
        win->spec.minimized = minimized;
        if (m_foreground == w) {
            FixForeground();
        }
    }
}

void SimDesktop::SetShellKind(WindowHandle w, ShellKind kind) {
    if (Window* win = Find(w)) {
        win->spec.shellKind = kind;
    }
}

void SimDesktop::SetPixels(WindowHandle w, PixelSource pixels) {
    if (Window* win = Find(w)) {
        win->spec.pixels = std::move(pixels);
    }
}

void SimDesktop::SetBlankColour(WindowHandle w, uint32_t rgb) {
    if (Window* win = Find(w)) {
        win->spec.blankColour = rgb;
    }
}

void SimDesktop::SetInputListener(WindowHandle w, SimInputListener listener) {
    if (Window* win = Find(w)) {
        win->listener = std::move(listener);
    }
}

// Child windows and unknown handles are ignored, since only top-level windows are in the z-order.
void SimDesktop::Raise(WindowHandle w) {
    if (!IsTopLevel(w)) {
        return;
    }
    RemoveFromZOrder(w);
    m_zOrder.insert(m_zOrder.begin(), w);
}

void SimDesktop::Lower(WindowHandle w) {
    if (!IsTopLevel(w)) {
        return;
    }
    RemoveFromZOrder(w);
    m_zOrder.push_back(w);
}

// Both windows are top level, so other is in the z-order and find cannot return end. It is
// searched after w is removed, so +1 lands directly below it.
void SimDesktop::PlaceBelow(WindowHandle w, WindowHandle other) {
    if (!IsTopLevel(w) || !IsTopLevel(other) || w == other) {
        return;
    }
    RemoveFromZOrder(w);
    m_zOrder.insert(std::find(m_zOrder.begin(), m_zOrder.end(), other) + 1, w);
}

// Insertion at other's position puts w directly in front of it, as m_zOrder runs topmost first.
void SimDesktop::PlaceAbove(WindowHandle w, WindowHandle other) {
    if (!IsTopLevel(w) || !IsTopLevel(other) || w == other) {
        return;
    }
    RemoveFromZOrder(w);
    m_zOrder.insert(std::find(m_zOrder.begin(), m_zOrder.end(), other), w);
}

// Paints the window and its shown children onto a canvas whose (0, 0) is the screen point origin,
// only inside the clip rectangle (screen pixels); children are clipped to their parent.
void SimDesktop::Paint(WindowHandle w, Bitmap& canvas, Point origin, const Rect& clip) {
    // w must exist; the lookup result is dereferenced unchecked.
    const Window* win = Find(w);
    const Rect& r = win->spec.rect;
    const Rect visible = Intersect(r, clip);
    if (IsEmpty(visible)) {
        return;
    }
    // A child without a pixel source paints nothing itself and only passes its clip on to its
    // children, while a top-level window always paints at least its blank colour.
    if (win->spec.pixels || win->spec.parent == 0) {
        // The direct path needs the canvas to be exactly the window's rect, with nothing clipped
        // away.
        const bool wholeCanvas = r.left == origin.x && r.top == origin.y && r.Width() == canvas.Width() &&
                                 r.Height() == canvas.Height() && visible == r;
        if (wholeCanvas) {
            // The usual capture of exactly one window: it paints straight into the capture.
            canvas.Fill(win->spec.blankColour & 0x00FFFFFFu);
            if (win->spec.pixels) {
                win->spec.pixels(canvas);
            }
        } else {
            // Otherwise the window renders into its own full-size bitmap, so the source always
            // sees window coordinates, and only the visible part is copied. E.g.
            // r={100,50,300,250}, clip {0,0,200,200}, origin (0,0) gives visible {100,50,200,200},
            // and row 50 reads own row 0 from column 0 into canvas row 50 from column 100.
            Bitmap own(r.Width(), r.Height(), 32);
            own.Fill(win->spec.blankColour & 0x00FFFFFFu);
            if (win->spec.pixels) {
                win->spec.pixels(own);
            }
            for (int y = visible.top; y < visible.bottom; ++y) {
                const uint32_t* in = own.Row(y - r.top) + (visible.left - r.left);
                uint32_t* out = canvas.Row(y - origin.y) + (visible.left - origin.x);
                for (int x = 0; x < visible.Width(); ++x) {
                    out[x] = in[x] & 0x00FFFFFFu;
                }
            }
        }
    }
    // Children paint after their parent in creation order, so later children cover earlier ones,
    // and each is clipped to the parent's visible part rather than its whole rect.
    for (WindowHandle child : win->children) {
        if (IsShown(child)) {
            Paint(child, canvas, origin, visible);
        }
    }
}

// The canvas origin and clip are the window's own rect, so neither the desktop nor any other
// window is drawn. An unknown or empty window gives a default Bitmap.
Bitmap SimDesktop::RenderWindow(WindowHandle w) {
    const Window* win = Find(w);
    if (!win || IsEmpty(win->spec.rect)) {
        return Bitmap();
    }
    Bitmap canvas(win->spec.rect.Width(), win->spec.rect.Height(), 32);
    Paint(w, canvas, {win->spec.rect.left, win->spec.rect.top}, win->spec.rect);
    return canvas;
}

void SimDesktop::SetScreenSize(Size size) {
    m_screen = size;
    // The cursor is re-clamped so that it stays inside a smaller screen.
    MoveCursor(m_cursor);
}

void SimDesktop::SetScreenDensity(Size dotsPerInch) {
    m_density = dotsPerInch;
}

void SimDesktop::SetDesktopColour(uint32_t rgb) {
    m_desktopColour = rgb & 0x00FFFFFFu;
    // Any pixel source is dropped so the new colour shows alone.
    m_desktopPixels = nullptr;
}

void SimDesktop::SetDesktopPixels(PixelSource pixels) {
    m_desktopPixels = std::move(pixels);
}

// The rectangle is composed once, and only the pixels inside the parts are copied over a
// kUnsetPixel fill. Parts are in capture coordinates (0,0 is screen's top-left) and clipped to the
// capture.
Bitmap SimDesktop::CaptureScreenParts(const Rect& screen, const std::vector<Rect>& parts) {
    const Bitmap whole = CaptureScreen(screen);
    Bitmap out = whole;
    out.Fill(kUnsetPixel);
    for (const Rect& part : parts) {
        const Rect inside = Intersect(part, Rect{0, 0, whole.Width(), whole.Height()});
        for (int y = inside.top; y < inside.bottom; ++y) {
            for (int x = inside.left; x < inside.right; ++x) {
                out.SetPixel(x, y, whole.Pixel(x, y));
            }
        }
    }
    return out;
}

Bitmap SimDesktop::CaptureScreen(const Rect& screen) {
    // An empty request gives a default Bitmap; one wholly off the screen gives a bitmap of the
    // requested size with nothing composed into it.
    if (IsEmpty(screen)) {
        return Bitmap();
    }
    Bitmap out(screen.Width(), screen.Height(), 32);
    const Rect onScreen = Intersect(screen, Rect{0, 0, m_screen.width, m_screen.height});
    if (IsEmpty(onScreen)) {
        return out;
    }
    // Compose the visible part only, then copy it into the (black) capture; a capture that lies
    // wholly on the screen is composed in place.
    const bool wholly = onScreen == screen;
    Bitmap part = wholly ? Bitmap() : Bitmap(onScreen.Width(), onScreen.Height(), 32);
    Bitmap& canvas = wholly ? out : part;
    const Point origin{onScreen.left, onScreen.top};
    if (m_desktopPixels) {
        // The source paints a full-screen bitmap, drawn at a negative offset so that, e.g., with
        // onScreen.left=300 desktop column 300 lands on canvas column 0.
        Bitmap desktop(m_screen.width, m_screen.height, 32);
        desktop.Fill(m_desktopColour);
        m_desktopPixels(desktop);
        DrawPicture(canvas, desktop, -origin.x, -origin.y);
    } else {
        canvas.Fill(m_desktopColour);
    }
    // Windows are painted from the bottom of the topmost-first list upward, so higher windows
    // overwrite lower ones.
    for (auto it = m_zOrder.rbegin(); it != m_zOrder.rend(); ++it) {
        if (IsShown(*it)) {
            Paint(*it, canvas, origin, onScreen);
        }
    }
    if (wholly) {
        return out;
    }
    // The composed part sits at its offset inside the request: screen.left=-100 puts part column 0
    // at capture column 100.
    DrawPicture(out, part, onScreen.left - screen.left, onScreen.top - screen.top);
    return out;
}

// The copy runs topmost first and includes hidden and minimised windows.
std::vector<WindowHandle> SimDesktop::TopLevelWindows() {
    return m_zOrder;
}

// Descendants come depth-first, each child followed by all of its own descendants.
std::vector<WindowHandle> SimDesktop::ChildWindows(WindowHandle parent) {
    std::vector<WindowHandle> out;
    const Window* win = Find(parent);
    if (!win) {
        return out;
    }
    for (WindowHandle child : win->children) {
        out.push_back(child);
        const std::vector<WindowHandle> below = ChildWindows(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::string SimDesktop::WindowTitle(WindowHandle w) {
    const Window* win = Find(w);
    return win ? win->spec.title : std::string();
}

std::string SimDesktop::WindowClass(WindowHandle w) {
    const Window* win = Find(w);
    return win ? win->spec.className : std::string();
}

bool SimDesktop::WindowRect(WindowHandle w, Rect& rect) {
    // The hook runs before the lookup, so a window destroyed there makes this call return false.
    if (m_windowRectHook) {
        m_windowRectHook(w);
    }
    if (w == kDesktopHandle) {
        rect = {0, 0, m_screen.width, m_screen.height};
        return true;
    }
    const Window* win = Find(w);
    if (!win) {
        return false;
    }
    rect = win->spec.rect;
    return true;
}

bool SimDesktop::IsWindow(WindowHandle w) {
    return w == kDesktopHandle || Find(w) != nullptr;
}

bool SimDesktop::IsWindowVisible(WindowHandle w) {
    if (w == kDesktopHandle) {
        return true;
    }
    // As on Windows: visible only when the window and all its ancestors are.
    for (const Window* win = Find(w); win; win = Find(win->spec.parent)) {
        if (!win->spec.visible) {
            return false;
        }
        if (win->spec.parent == 0) {
            return true;
        }
    }
    return false;
}

bool SimDesktop::IsMinimized(WindowHandle w) {
    const Window* win = Find(w);
    return win && win->spec.minimized;
}

WindowHandle SimDesktop::Parent(WindowHandle w) {
    const Window* win = Find(w);
    if (!win) {
        return 0;
    }
    // A top-level window reports the desktop as its parent; unknown handles, the desktop included,
    // give 0.
    return win->spec.parent != 0 ? win->spec.parent : kDesktopHandle;
}

WindowHandle SimDesktop::WindowFromPoint(Point screen) {
    // Only top-level windows are hit-tested, topmost first, so a point on a child returns its
    // top-level window. With no shown window there, the result is 0.
    for (WindowHandle w : m_zOrder) {
        if (IsShown(w) && Find(w)->spec.rect.Contains(screen)) {
            return w;
        }
    }
    return 0;
}

bool SimDesktop::SetForegroundWindow(WindowHandle w) {
    // Visibility is not checked, so a hidden top-level window can become foreground.
    if (!IsTopLevel(w)) {
        return false;
    }
    // Brought to the front, a minimised window is restored, as a window manager does.
    Find(w)->spec.minimized = false;
    Raise(w);
    m_foreground = w;
    return true;
}

WindowHandle SimDesktop::FindWindow(std::string_view className, std::string_view title) {
    // Only top-level windows are searched, topmost first, hidden ones included; an empty class
    // name or title matches anything.
    for (WindowHandle w : m_zOrder) {
        const Window* win = Find(w);
        if ((className.empty() || win->spec.className == className) && (title.empty() || win->spec.title == title)) {
            return w;
        }
    }
    return 0;
}

ShellKind SimDesktop::ShellWindowKind(WindowHandle w) {
    if (w == kDesktopHandle) {
        return ShellKind::Desktop;
    }
    const Window* win = Find(w);
    return win ? win->spec.shellKind : ShellKind::None;
}

void SimDesktop::SetKeyDown(int virtualKey, bool down) {
    // Codes outside 0..255 are ignored.
    if (virtualKey >= 0 && virtualKey < 256) {
        m_keys[virtualKey] = down;
    }
}

int16_t SimDesktop::AsyncKeyState(int virtualKey) {
    // A held key reads as 0x8000, negative as int16_t. Released keys and out-of-range codes read
    // as 0.
    if (virtualKey < 0 || virtualKey >= 256 || !m_keys[virtualKey]) {
        return 0;
    }
    return static_cast<int16_t>(0x8000);
}

void SimDesktop::MoveCursor(Point screen) {
    // On a 1920-wide screen x is held within 0..1919, and the std::max keeps the range valid on a
    // zero-size screen.
    m_cursor.x = std::clamp(screen.x, 0, std::max(0, m_screen.width - 1));
    m_cursor.y = std::clamp(screen.y, 0, std::max(0, m_screen.height - 1));
}

void SimDesktop::Deliver(WindowHandle w, SimInputEvent event) {
    const Window* win = Find(w);
    // Window 0 or a window without a listener drops the event.
    if (!win || !win->listener) {
        return;
    }
    event.screen = m_cursor;
    // Both positions come from the cursor at delivery time, and the window coordinates are
    // relative to the outer rect's top-left.
    event.window = {m_cursor.x - win->spec.rect.left, m_cursor.y - win->spec.rect.top};
    event.time = TickCount();
    // A copy: the listener may replace itself or close its window.
    const SimInputListener listener = win->listener;
    listener(event);
}

void SimDesktop::SetCursorPos(Point screen) {
    // The move is delivered to the window under the cursor but is not written to the input log.
    MoveCursor(screen);
    SimInputEvent event;
    event.kind = SimInputEvent::Kind::MouseMove;
    Deliver(WindowFromPoint(m_cursor), event);
}

// physical: 0 left, 1 right, 2 middle.
void SimDesktop::Button(int physical, bool down, WindowHandle& target) {
    // The physical button is recorded as held, so AsyncKeyState follows it; physical must be 0..2.
    static constexpr int kKeys[] = {VirtualKey::kLeftButton, VirtualKey::kRightButton, VirtualKey::kMiddleButton};
    m_keys[kKeys[physical]] = down;
    SimButton logical = physical == 0 ? SimButton::Primary : physical == 1 ? SimButton::Secondary : SimButton::Middle;
    // Swapping maps the physical left button to Secondary and the physical right one to Primary,
    // while the middle button is unaffected.
    if (m_buttonsSwapped && physical != 2) {
        logical = physical == 0 ? SimButton::Secondary : SimButton::Primary;
    }
    // target is overwritten with the window under the cursor, and ApplyMouse returns and logs that
    // window.
    target = WindowFromPoint(m_cursor);
    if (down && m_clickActivates && target != 0 && target != m_foreground) {
        SetForegroundWindow(target);
    }
    SimInputEvent event;
    event.kind = down ? SimInputEvent::Kind::ButtonDown : SimInputEvent::Kind::ButtonUp;
    event.button = logical;
    Deliver(target, event);
}

// The move is applied first, then the button flags in the fixed order of kButtons, so a record
// carrying both left-down and left-up presses and then releases. A record with neither a move nor
// a button flag returns 0.
WindowHandle SimDesktop::ApplyMouse(const MouseInput& mouse) {
    WindowHandle target = 0;
    if (mouse.flags & InputFlags::kMouseMove) {
        if (mouse.flags & InputFlags::kMouseAbsolute) {
            // Normalised 0..65535 across the primary screen, mapped back as the X11 backend does.
            const auto scale = [](int32_t d, int extent) {
                // E.g. 65535 on a 1920-wide screen gives 1919, and 32768 gives round(959.51) =
                // 960.
                return static_cast<int>(std::lround(static_cast<double>(d) * (extent - 1) / 65535.0));
            };
            MoveCursor({scale(mouse.dx, m_screen.width), scale(mouse.dy, m_screen.height)});
        } else {
            // A relative move is clamped to the screen by MoveCursor.
            MoveCursor({m_cursor.x + mouse.dx, m_cursor.y + mouse.dy});
        }
        target = WindowFromPoint(m_cursor);
        SimInputEvent event;
        event.kind = SimInputEvent::Kind::MouseMove;
        Deliver(target, event);
    }
    static constexpr struct {
        uint32_t flag;
        int physical;
        bool down;
    } kButtons[] = {
        {InputFlags::kMouseLeftDown, 0, true},   {InputFlags::kMouseLeftUp, 0, false},
        {InputFlags::kMouseRightDown, 1, true},  {InputFlags::kMouseRightUp, 1, false},
        {InputFlags::kMouseMiddleDown, 2, true}, {InputFlags::kMouseMiddleUp, 2, false},
    };
    for (const auto& b : kButtons) {
        if (mouse.flags & b.flag) {
            Button(b.physical, b.down, target);
        }
    }
    return target;
}

WindowHandle SimDesktop::ApplyKey(const KeyboardInput& key) {
    // The key state changes before delivery, so a listener already sees it through AsyncKeyState.
    // With no foreground window, the event is dropped.
    const bool down = (key.flags & InputFlags::kKeyUp) == 0;
    SetKeyDown(key.virtualKey, down);
    SimInputEvent event;
    event.kind = down ? SimInputEvent::Kind::KeyDown : SimInputEvent::Kind::KeyUp;
    event.virtualKey = key.virtualKey;
    const WindowHandle target = m_foreground;
    Deliver(target, event);
    return target;
}

unsigned SimDesktop::SendInput(const std::vector<InputRecord>& records) {
    for (const InputRecord& record : records) {
        // The time is read before the record is applied; the cursor is logged after it.
        const uint32_t time = TickCount();
        const WindowHandle target =
            record.type == InputRecord::Type::Mouse ? ApplyMouse(record.mouse) : ApplyKey(record.keyboard);
        m_inputLog.push_back({record, time, m_cursor, target, m_buttonsSwapped});
    }
    // The count of every record is returned as sent.
    return static_cast<unsigned>(records.size());
}

// The swap setting stored with each entry is used, so records logged before SetButtonsSwapped keep
// their meaning. A record with several down flags can count for more than one button.
std::vector<Point> SimDesktop::ClickPoints(SimButton button) const {
    std::vector<Point> out;
    for (const SimInputLogEntry& e : m_inputLog) {
        if (e.record.type != InputRecord::Type::Mouse) {
            continue;
        }
        const uint32_t flags = e.record.mouse.flags;
        const bool left = flags & InputFlags::kMouseLeftDown;
        const bool right = flags & InputFlags::kMouseRightDown;
        const bool middle = flags & InputFlags::kMouseMiddleDown;
        const bool primary = e.buttonsSwapped ? right : left;
        const bool secondary = e.buttonsSwapped ? left : right;
        if ((button == SimButton::Primary && primary) || (button == SimButton::Secondary && secondary) ||
            (button == SimButton::Middle && middle)) {
            out.push_back(e.cursor);
        }
    }
    return out;
}

void SimDesktop::Advance(uint32_t ms) {
    // Listeners are called in id order, all with the same now. One removed earlier in this pass is
    // skipped, and one added during it waits for the next Advance.
    m_now += ms;
    const uint64_t now = m_now;
    // A copy: listeners may add or remove listeners.
    const auto listeners = m_timeListeners;
    for (const auto& [id, listener] : listeners) {
        if (m_timeListeners.count(id)) {
            listener(now);
        }
    }
}

int SimDesktop::AddTimeListener(std::function<void(uint64_t now)> listener) {
    // Ids start at 1 and are never reused.
    const int id = m_nextListenerId++;
    m_timeListeners[id] = std::move(listener);
    return id;
}

void SimDesktop::RemoveTimeListener(int id) {
    m_timeListeners.erase(id);
}

void SimDesktop::Sleep(uint32_t ms) {
    Advance(ms);
    if (m_sleepHook) {
        // The hook is copied first so that it can replace or clear itself through SetSleepHook
        // while running.
        const auto hook = m_sleepHook;
        hook(ms);
    }
}

WindowHandle SimDesktop::RegisterOwnWindow(uintptr_t nativeId, std::string_view className, std::string_view title) {
    // A mapping whose window was destroyed is overwritten with a new window.
    auto it = m_ownWindows.find(nativeId);
    if (it != m_ownWindows.end() && Find(it->second)) {
        SetClassName(it->second, className);
        SetTitle(it->second, title);
        return it->second;
    }
    SimWindowSpec spec;
    spec.className = className;
    spec.title = title;
    // A registered window is top level with default spec values apart from its name and title, and
    // never changes the foreground.
    spec.activate = false;
    const WindowHandle w = CreateWindow(std::move(spec));
    m_ownWindows[nativeId] = w;
    return w;
}

void SimDesktop::UnregisterOwnWindow(WindowHandle w) {
    // Only windows created through RegisterOwnWindow are destroyed; DestroyWindow then removes
    // their mapping.
    const bool own =
        std::any_of(m_ownWindows.begin(), m_ownWindows.end(), [w](const auto& entry) { return entry.second == w; });
    if (own) {
        DestroyWindow(w);
    }
}
