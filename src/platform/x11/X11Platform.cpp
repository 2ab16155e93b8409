/*
 * Implements the Platform interface on one Xlib connection: window lists and properties, window
 * state, focus, screen capture through X11Capture, input through XTest, and pointer and key state.
 * The constructor interns every atom in kAtomNames into m_atoms, checks for XTest and creates a
 * hidden window used only to read the server's time. Several answers are kept between calls and
 * dropped on the server's events: the window manager's check window until its DestroyNotify, the
 * client stacking list until the root's PropertyNotify for it, and window classes while a window
 * stays among FindWindow's candidates. Most entry points hold an X11ErrorTrap, so a window
 * vanishing between requests makes the request fail instead of ending the process.
 */
#include "platform/x11/X11Platform.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/KeyMapping.h"
#include "platform/x11/X11ChildList.h"
#include "platform/x11/X11ErrorTrap.h"
#include "platform/x11/X11Free.h"
#include "platform/x11/X11Property.h"

// Xlib's None would hide ShellKind::None.
constexpr unsigned long kNoXid = None;
#undef None

namespace {

// XInternAtoms fills m_atoms in this order, so a name's position here is its atom's position in
// m_atoms.
constexpr const char* kAtomNames[] = {
    "_NET_CLIENT_LIST_STACKING",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_FRAME_EXTENTS",
    "_GTK_FRAME_EXTENTS",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "WM_STATE",
    "_NET_ACTIVE_WINDOW",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_WENZO_TIMESTAMP",
};

// The first item of WM_STATE for a window shown only as an icon.
constexpr int kIconicState = 3;
constexpr long kSourcePager = 2;
// Only the high bit of the 16-bit key state, the down bit; nothing here sets the low bits.
constexpr int16_t kKeyDown = static_cast<int16_t>(0x8000);

// Latin-1 code points equal the Unicode ones, so each byte from 0x80 up becomes two UTF-8 bytes.
// Example: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string Latin1ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Converts a handle to a window id. Returns false for the null handle 0, which names no window.
bool FromHandle(WindowHandle w, Window& out) {
    out = static_cast<Window>(w);
    return w != 0;
}

// XCB hands out replies allocated with malloc, so they are released with std::free.
template <class T>
using XcbPtr = std::unique_ptr<T, decltype(&std::free)>;

// The reply to a request sent through XCB; null when it was not asked or the server answered with
// an error (a window that has gone), which is dropped here rather than reported to Xlib's handler.
template <class Reply, class Cookie>
XcbPtr<Reply> XcbAnswer(bool asked, Reply* (*read)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                        xcb_connection_t* c, Cookie cookie) {
    if (!asked) {
        return {nullptr, &std::free};
    }
    xcb_generic_error_t* error = nullptr;
    XcbPtr<Reply> reply(read(c, cookie, &error), &std::free);
    // Any error event is freed unseen, and the reply is then null.
    std::free(error);
    return reply;
}

// A property's 32-bit items, when it has the type asked for.
std::vector<unsigned long> XcbLongs(const xcb_get_property_reply_t* reply, unsigned long type) {
    // A missing reply, another type or another item size all give an empty list, which callers
    // treat as an absent property.
    if (!reply || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    // value_len counts items of the reply's format, here 32-bit ones, and each is widened to
    // unsigned long.
    return {items, items + reply->value_len};
}

}  // namespace

// A null name makes Xlib use the DISPLAY environment variable.
std::unique_ptr<Platform> CreateX11Platform(std::string* error) {
    return X11Platform::Open(nullptr, error);
}

std::unique_ptr<X11Platform> X11Platform::Open(const char* displayName, std::string* error) {
    Display* display = XOpenDisplay(displayName);
    if (!display) {
        if (error) {
            // The message names the display that was tried: the one given, or else DISPLAY. An
            // empty or unset DISPLAY gets its own message.
            const char* name = displayName ? displayName : std::getenv("DISPLAY");
            *error = name && *name ? "cannot open the X display \"" + std::string(name) + "\""
                                   : std::string("no X display: DISPLAY is not set");
        }
        return nullptr;
    }
    return std::unique_ptr<X11Platform>(new X11Platform(display));
}

// m_capture is built before this body runs, so it has already selected StructureNotifyMask on the
// root. The XSelectInput below replaces this connection's mask on the root, which is why that mask
// must keep the StructureNotifyMask bit.
X11Platform::X11Platform(_XDisplay* display)
    : m_display(display),
      m_screen(DefaultScreen(display)),
      m_capture(std::make_unique<X11Capture>(display, DefaultScreen(display))) {
    X11ErrorTrap trap(m_display);
    m_atoms.resize(kAtomCount);
    // All names go in one round trip with only_if_exists false, so every atom exists afterwards,
    // even for names no client has used yet.
    XInternAtoms(m_display, const_cast<char**>(kAtomNames), kAtomCount, False, m_atoms.data());
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    m_hasXTest = XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor);
    // An unmapped window of our own whose property changes tell us the server's current time.
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    // The window is InputOnly, placed at -10, -10 and never mapped, so it is never seen. Only
    // PropertyNotify events are selected on it, and ServerTime waits for them.
    m_timeWindow =
        XCreateWindow(m_display, Root(), -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &attributes);
    // SyncFailed makes the server handle the creation before the result is checked.
    if (trap.SyncFailed()) {
        m_timeWindow = 0;  // never wait for events of a window that does not exist
    }
    // The root's property changes tell when the window manager's client list changes, so that it
    // is read again only then. The capture follows the root's configure events.
    XSelectInput(m_display, Root(), StructureNotifyMask | PropertyChangeMask);
    XFlush(m_display);
}

// The capture's destructor talks to the server to drop the shared segment, so it runs while the
// display is open and under a trap. SyncFailed lets errors of these requests arrive before that
// trap ends. A second trap covers XCloseDisplay.
X11Platform::~X11Platform() {
    {
        X11ErrorTrap trap(m_display);
        if (m_timeWindow) {
            XDestroyWindow(m_display, m_timeWindow);
        }
        m_capture.reset();
        trap.SyncFailed();
    }
    X11ErrorTrap trap(m_display);
    XCloseDisplay(m_display);
}

unsigned long X11Platform::Root() const {
    return RootWindow(m_display, m_screen);
}

std::vector<unsigned long> X11Platform::ReadLongs(unsigned long window, unsigned long property, unsigned long type) {
    const X11Property value(m_display, window, property, type);
    const auto items = value.Longs();
    return {items.begin(), items.end()};
}

std::optional<std::string> X11Platform::ReadBytes(unsigned long window, unsigned long property, unsigned long type) {
    const X11Property value(m_display, window, property, type);
    if (const auto bytes = value.Bytes()) {
        return std::string(*bytes);
    }
    return std::nullopt;
}

// True while a window manager that follows EWMH runs, found through the root's
// _NET_SUPPORTING_WM_CHECK. The check window is kept in m_wmCheck and its DestroyNotify is
// watched, so while it lives the answer costs no round trip.
bool X11Platform::HasEwmh() {
    X11ErrorTrap trap(m_display);
    // The window manager found last time is still there until its check window is destroyed,
    // which the server tells us: no round trips while it runs.
    if (m_wmCheck != 0) {
        bool gone = false;
        XEvent event;
        while (XCheckWindowEvent(m_display, m_wmCheck, StructureNotifyMask, &event)) {
            // Every queued event of the window is drained, even after a DestroyNotify, so none is
            // left over for a later check.
            gone = gone || event.type == DestroyNotify;
        }
        if (!gone) {
            return true;
        }
        m_wmCheck = 0;
    }
    const auto check = ReadLongs(Root(), AtomOf(kNetSupportingWmCheck), XA_WINDOW);
    if (check.empty() || check[0] == 0) {
        return false;
    }
    // A window manager that has gone leaves its root properties behind; its check window goes with it.
    const auto self = ReadLongs(check[0], AtomOf(kNetSupportingWmCheck), XA_WINDOW);
    // The check window must name itself. A stale id left on the root fails this read or points
    // elsewhere.
    if (self.empty() || self[0] != check[0]) {
        return false;
    }
    XSelectInput(m_display, check[0], StructureNotifyMask);
    // The window is kept only if selecting its events worked, that is, if it still exists;
    // otherwise the next call looks again.
    if (!trap.SyncFailed()) {
        m_wmCheck = check[0];
    }
    return true;
}

// WM_STATE is the property a window manager puts on the client windows it manages; only whether it
// exists is asked.
bool X11Platform::HasWmState(unsigned long window) {
    return X11Property(m_display, window, AtomOf(kWmState), X11Property::kAnyType, 0).Exists();
}

// Searches depth first, topmost child first, for the first window with WM_STATE within frame, and
// returns 0 when none is found. A window at depth 9 is still checked itself, but its children are
// not listed, which bounds the walk.
unsigned long X11Platform::ClientOf(unsigned long frame, int depth) {
    if (HasWmState(frame)) {
        return frame;
    }
    if (depth > 8) {
        return 0;
    }
    const X11ChildList tree(m_display, frame);
    const auto children = tree.Children();
    // Topmost first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (const unsigned long found = ClientOf(*it, depth + 1)) {
            return found;
        }
    }
    return 0;
}

// Without EWMH, returns the root's viewable children, topmost first. InputOnly windows, unmapped
// ones and ones that vanish during the walk are left out.
std::vector<unsigned long> X11Platform::StackingWalk() {
    std::vector<unsigned long> windows;
    const X11ChildList tree(m_display, Root());
    const auto children = tree.Children();
    // Children come bottom first; a frame stands for the client inside it, and a window without
    // any client inside (no window manager) stands for itself.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, *it, &attributes) || attributes.map_state != IsViewable ||
            attributes.c_class == InputOnly) {
            continue;
        }
        const unsigned long client = ClientOf(*it, 0);
        windows.push_back(client ? client : *it);
    }
    return windows;
}

// Drains the root's queued PropertyNotify events. A change of _NET_CLIENT_LIST_STACKING drops the
// cached list, so TopLevelWindows reads it again; other root property changes are discarded.
void X11Platform::TakeRootPropertyChanges() {
    XEvent event;
    while (XCheckTypedWindowEvent(m_display, Root(), PropertyNotify, &event)) {
        if (event.xproperty.atom == AtomOf(kNetClientListStacking)) {
            m_clientList.reset();
        }
    }
}

// Returns top-level windows, topmost first. The manager's stacking list runs bottom first and is
// reversed. The cached list is kept across calls and read again only after a change or under a
// different check window.
std::vector<WindowHandle> X11Platform::TopLevelWindows() {
    X11ErrorTrap trap(m_display);
    TakeRootPropertyChanges();
    std::vector<unsigned long> windows;
    if (HasEwmh()) {
        // Read again only after a change (or under another window manager).
        if (!m_clientList || m_clientListManager != m_wmCheck) {
            m_clientList = ReadLongs(Root(), AtomOf(kNetClientListStacking), XA_WINDOW);
            m_clientListManager = m_wmCheck;
        }
        // The cache stays in bottom-first order; only the returned copy is reversed.
        windows.assign(m_clientList->rbegin(), m_clientList->rend());
    } else {
        m_clientList.reset();
        // Dropping the cache means that a window manager appearing later has its list read afresh.
        windows = StackingWalk();
    }
    return {windows.begin(), windows.end()};
}

// Returns every descendant of parent, without parent itself, in pre-order: a child comes with all
// its own descendants before its next lower sibling. A window that is gone gives no children, so
// the walk simply passes over it.
std::vector<WindowHandle> X11Platform::ChildWindows(WindowHandle parent) {
    X11ErrorTrap trap(m_display);
    std::vector<WindowHandle> result;
    std::vector<unsigned long> pending{static_cast<unsigned long>(parent)};
    while (!pending.empty()) {
        const unsigned long window = pending.back();
        pending.pop_back();
        if (window != parent) {
            result.push_back(window);
        }
        const X11ChildList tree(m_display, window);
        const auto children = tree.Children();
        // Pushed bottom first so that the topmost child is visited first, depth first.
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return result;
}

std::string X11Platform::WindowTitle(WindowHandle w) {
    Window window = 0;
    if (!FromHandle(w, window)) {
        return {};
    }
    X11ErrorTrap trap(m_display);
    // _NET_WM_NAME in UTF8_STRING is tried first; an empty one falls through to WM_NAME.
    if (auto title = ReadBytes(window, AtomOf(kNetWmName), AtomOf(kUtf8String)); title && !title->empty()) {
        return *title;
    }
    XTextProperty property{};
    const bool named = XGetWMName(m_display, window, &property) != 0;
    const X11Ptr<unsigned char> value(property.value);
    if (!named || !value) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(property.value);
    // STRING text is Latin-1 and is re-encoded; UTF8_STRING text is taken as it is.
    if (property.format == 8 && property.encoding == XA_STRING) {
        return Latin1ToUtf8(std::string(text, property.nitems));
    }
    if (property.format == 8 && property.encoding == AtomOf(kUtf8String)) {
        return std::string(text, property.nitems);
    }
    char** list = nullptr;
    int count = 0;
    // Other encodings go through Xlib's conversion. A positive result counts characters that could
    // not be converted, and the text is still used. Only the first string of the list is returned.
    const bool converted = Xutf8TextPropertyToTextList(m_display, &property, &list, &count) >= Success;
    const std::unique_ptr<char*, decltype(&XFreeStringList)> strings(list, &XFreeStringList);
    return converted && strings && count > 0 && strings.get()[0] ? std::string(strings.get()[0]) : std::string();
}

// Returns the class part (res_class) of WM_CLASS, not the instance name, or empty when the hint is
// missing. Both strings are freed through X11Ptr.
std::string X11Platform::WindowClass(WindowHandle w) {
    Window window = 0;
    if (!FromHandle(w, window)) {
        return {};
    }
    X11ErrorTrap trap(m_display);
    XClassHint hint{};
    const bool found = XGetClassHint(m_display, window, &hint) != 0;
    const X11Ptr<char> name(hint.res_name);
    const X11Ptr<char> className(hint.res_class);
    return found && className ? std::string(className.get()) : std::string();
}

// Answers only what asks selects, from one batch of XCB requests: all are sent first, then the
// replies are read in turn. A request that fails, for example because the window is gone, yields a
// null reply and leaves its part of the state unset. Errors never reach Xlib's handler.
Platform::WindowState X11Platform::AskWindow(unsigned long window, unsigned asks) {
    // One flight of requests and then their answers: one round trip instead of one per request.
    xcb_connection_t* c = XGetXCBConnection(m_display);
    const auto w = static_cast<xcb_window_t>(window);
    const bool visible = (asks & kAskVisible) != 0;
    const bool minimized = (asks & kAskMinimized) != 0;
    const bool rect = (asks & kAskRect) != 0;
    const bool button = (asks & kAskButton) != 0;
    // Property requests never delete the property and fetch up to X11Property::kMaxLength.
    // XcbLongs later checks that the reply has the type asked for.
    const auto property = [&](AtomIndex name, unsigned long type) {
        return xcb_get_property(c, 0, w, static_cast<xcb_atom_t>(AtomOf(name)), static_cast<xcb_atom_t>(type), 0,
                                static_cast<uint32_t>(X11Property::kMaxLength));
    };
    xcb_query_pointer_cookie_t pointerAsked{};
    xcb_get_window_attributes_cookie_t attributesAsked{};
    xcb_get_geometry_cookie_t geometryAsked{};
    xcb_get_property_cookie_t netStateAsked{};
    xcb_get_property_cookie_t wmStateAsked{};
    xcb_translate_coordinates_cookie_t originAsked{};
    xcb_get_property_cookie_t frameAsked{};
    xcb_get_property_cookie_t shadowAsked{};
    if (button) {
        pointerAsked = xcb_query_pointer(c, static_cast<xcb_window_t>(Root()));
    }
    if (visible) {
        attributesAsked = xcb_get_window_attributes(c, w);
    }
    if (visible || rect) {
        geometryAsked = xcb_get_geometry(c, w);
    }
    if (minimized) {
        netStateAsked = property(kNetWmState, XA_ATOM);
        wmStateAsked = property(kWmState, AtomOf(kWmState));
    }
    if (rect) {
        originAsked = xcb_translate_coordinates(c, w, static_cast<xcb_window_t>(Root()), 0, 0);
        frameAsked = property(kNetFrameExtents, XA_CARDINAL);
        shadowAsked = property(kGtkFrameExtents, XA_CARDINAL);
    }
    const auto pointer = XcbAnswer(button, xcb_query_pointer_reply, c, pointerAsked);
    const auto attributes = XcbAnswer(visible, xcb_get_window_attributes_reply, c, attributesAsked);
    const auto geometry = XcbAnswer(visible || rect, xcb_get_geometry_reply, c, geometryAsked);
    const auto netState = XcbAnswer(minimized, xcb_get_property_reply, c, netStateAsked);
    const auto wmState = XcbAnswer(minimized, xcb_get_property_reply, c, wmStateAsked);
    const auto origin = XcbAnswer(rect, xcb_translate_coordinates_reply, c, originAsked);
    const auto frame = XcbAnswer(rect, xcb_get_property_reply, c, frameAsked);
    const auto shadow = XcbAnswer(rect, xcb_get_property_reply, c, shadowAsked);

    WindowState state;
    // As PrimaryButtonDown: logical button 1 is the primary one, whichever way the mouse is mapped.
    state.primaryButtonDown = pointer && pointer->same_screen && (pointer->mask & XCB_BUTTON_MASK_1) != 0;
    // Visible needs both answers: a viewable map state and a geometry reply, which fails along
    // with the window.
    state.visible = attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    // Minimized when _NET_WM_STATE holds _NET_WM_STATE_HIDDEN or WM_STATE says iconic; either one
    // is enough.
    if (minimized) {
        const auto states = XcbLongs(netState.get(), XA_ATOM);
        const auto iconic = XcbLongs(wmState.get(), AtomOf(kWmState));
        state.minimized = std::find(states.begin(), states.end(), AtomOf(kNetWmStateHidden)) != states.end() ||
                          (!iconic.empty() && iconic[0] == kIconicState);
    }
    // Returns before hasRect is set, so callers get no rectangle.
    if (!rect || !geometry) {
        return state;
    }
    int rootX = 0;
    int rootY = 0;
    // The coordinate translation was sent against this screen's root. A window under another root
    // gets a synchronous XTranslateCoordinates against its own root, with its own trap because
    // that request goes through Xlib.
    if (geometry->root == Root()) {
        if (!origin || !origin->same_screen) {
            return state;
        }
        rootX = origin->dst_x;
        rootY = origin->dst_y;
    } else {
        X11ErrorTrap trap(m_display);
        Window child = 0;
        if (!XTranslateCoordinates(m_display, window, geometry->root, 0, 0, &rootX, &rootY, &child)) {
            return state;
        }
    }
    const int b = geometry->border_width;
    const unsigned long width = geometry->width;
    const unsigned long height = geometry->height;
    Rect& r = state.rect;
    // The window's origin lies inside its border, so the border is added on every side. Example:
    // origin (100, 50), size 800×600 and border 1 give {99, 49, 901, 651}.
    r = Rect{rootX - b, rootY - b, rootX + static_cast<int>(width) + b, rootY + static_cast<int>(height) + b};
    // left, right, top, bottom: what the window manager's frame adds around the client.
    const auto extents = XcbLongs(frame.get(), XA_CARDINAL);
    // Example: extents {2, 2, 30, 2} turn {99, 49, 901, 651} into {97, 19, 903, 653}.
    if (extents.size() >= 4) {
        r.left -= static_cast<int>(extents[0]);
        r.right += static_cast<int>(extents[1]);
        r.top -= static_cast<int>(extents[2]);
        r.bottom += static_cast<int>(extents[3]);
    }
    // A window that draws its own decorations (GTK, Chromium) keeps an invisible shadow inside its
    // client area: to the user the window ends where the shadow begins. An extent that would leave
    // nothing of the window is not believed.
    const auto inset = XcbLongs(shadow.get(), XA_CARDINAL);
    // The order of the checks keeps every unsigned subtraction from going below zero and leaves a
    // non-empty window. With width 800, insets of 20 and 20 are applied, while 400 and 400 are
    // refused because 400 is not below 800 − 400.
    if (inset.size() >= 4 && inset[0] < width && inset[1] < width - inset[0] && inset[2] < height &&
        inset[3] < height - inset[2]) {
        r.left += static_cast<int>(inset[0]);
        r.right -= static_cast<int>(inset[1]);
        r.top += static_cast<int>(inset[2]);
        r.bottom -= static_cast<int>(inset[3]);
    }
    state.hasRect = true;
    return state;
}

// rect is written only when a rectangle was found.
bool X11Platform::WindowRect(WindowHandle w, Rect& rect) {
    Window window = 0;
    if (!FromHandle(w, window)) {
        return false;
    }
    const WindowState state = AskWindow(window, kAskRect);
    if (state.hasRect) {
        rect = state.rect;
    }
    return state.hasRect;
}

// A window that is gone makes XGetWindowAttributes fail with an error the trap catches, giving
// false.
bool X11Platform::IsWindow(WindowHandle w) {
    Window window = 0;
    if (!FromHandle(w, window)) {
        return false;
    }
    X11ErrorTrap trap(m_display);
    XWindowAttributes attributes{};
    return XGetWindowAttributes(m_display, window, &attributes) != 0;
}

bool X11Platform::IsWindowVisible(WindowHandle w) {
    Window window = 0;
    return FromHandle(w, window) && AskWindow(window, kAskVisible).visible;
}

bool X11Platform::IsMinimized(WindowHandle w) {
    Window window = 0;
    return FromHandle(w, window) && AskWindow(window, kAskMinimized).minimized;
}

// Everything comes in one round trip. Even for the null handle, the primary button is reported.
Platform::WindowState X11Platform::ReadWindowState(WindowHandle w) {
    Window window = 0;
    if (!FromHandle(w, window)) {
        WindowState none;
        none.primaryButtonDown = PrimaryButtonDown();
        return none;
    }
    WindowState state = AskWindow(window, kAskButton | kAskVisible | kAskMinimized | kAskRect);
    // As the one-by-one answers: nothing more about a window that is not shown.
    if (!state.visible || state.minimized) {
        // Minimized is kept only for visible windows, and neither hidden nor minimized windows
        // report a rectangle.
        state.minimized = state.visible && state.minimized;
        state.hasRect = false;
        state.rect = {};
    }
    return state;
}

// The root and the null handle have no parent, so they give 0. A child of the root, or a managed
// client, reports the root, so frames stay hidden from callers. Any other window reports its real
// parent.
WindowHandle X11Platform::Parent(WindowHandle w) {
    Window window = 0;
    if (!FromHandle(w, window) || window == Root()) {
        return 0;
    }
    X11ErrorTrap trap(m_display);
    const X11ChildList tree(m_display, window);
    if (!tree.Ok()) {
        return 0;
    }
    // A managed client sits inside its frame, but to the program it is a top-level window.
    if (tree.Parent() == tree.Root() || HasWmState(window)) {
        return tree.Root();
    }
    return tree.Parent();
}

WindowHandle X11Platform::DesktopWindow() {
    return Root();
}

// Returns the first top-level window, topmost first, that is visible, not minimized and contains
// the point. Each candidate costs up to three round trips, one per question.
WindowHandle X11Platform::WindowFromPoint(Point screen) {
    for (WindowHandle w : TopLevelWindows()) {
        Rect rect;
        if (IsWindowVisible(w) && !IsMinimized(w) && WindowRect(w, rect) && rect.Contains(screen)) {
            return w;
        }
    }
    return 0;
}

// Climbs from window to the top-level client it belongs to. It stops at the first window carrying
// WM_STATE, or at the root's child, inside which the client is searched; the root's child itself
// is returned when it holds none. Returns 0 when a window vanishes or 64 steps are not enough.
unsigned long X11Platform::TopLevelOf(unsigned long window) {
    unsigned long current = window;
    for (int guard = 0; current && guard < 64; ++guard) {
        const X11ChildList tree(m_display, current);
        if (!tree.Ok()) {
            return 0;
        }
        const unsigned long parent = tree.Parent();
        if (parent == tree.Root() || parent == 0) {
            const unsigned long client = ClientOf(current, 0);
            return client ? client : current;
        }
        if (HasWmState(current)) {
            return current;
        }
        current = parent;
    }
    return 0;
}

// Under EWMH, returns the manager's _NET_ACTIVE_WINDOW, or 0 when it is unset. Otherwise returns
// the input focus climbed to its top-level window. No focus, PointerRoot focus or focus on the
// root all count as no foreground window.
WindowHandle X11Platform::ForegroundWindow() {
    X11ErrorTrap trap(m_display);
    if (HasEwmh()) {
        const auto active = ReadLongs(Root(), AtomOf(kNetActiveWindow), XA_WINDOW);
        return active.empty() ? 0 : active[0];
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    if (focus == kNoXid || focus == PointerRoot || focus == Root()) {
        return 0;
    }
    return TopLevelOf(focus);
}

// Reads the server's current time. Appending zero bytes changes nothing in the property but still
// makes the server send PropertyNotify with its time. XIfEvent blocks until that event comes and
// leaves other queued events in place. Without the time window, returns CurrentTime.
unsigned long X11Platform::ServerTime() {
    if (!m_timeWindow) {
        return CurrentTime;
    }
    unsigned char nothing = 0;
    XChangeProperty(m_display, m_timeWindow, AtomOf(kWenzoTimestamp), XA_CARDINAL, 8, PropModeAppend, &nothing, 0);
    XEvent event{};
    const auto match = [](Display*, XEvent* e, XPointer arg) -> Bool {
        return e->type == PropertyNotify && e->xproperty.window == *reinterpret_cast<Window*>(arg);
    };
    XIfEvent(m_display, &event, match, reinterpret_cast<XPointer>(&m_timeWindow));
    return event.xproperty.time;
}

// Under EWMH, asks the window manager to activate the window, raises it and waits for the change
// to show. Without EWMH, maps and raises the window and gives it the focus directly, reverting to
// its parent. Returns false when the window is gone, a request fails, or the manager has not
// activated it within 500 ms.
bool X11Platform::SetForegroundWindow(WindowHandle w) {
    Window window = 0;
    if (!FromHandle(w, window) || !IsWindow(w)) {
        return false;
    }
    X11ErrorTrap trap(m_display);
    const bool ewmh = HasEwmh();
    // Taken before either branch, because both the EWMH message and XSetInputFocus carry it.
    const unsigned long time = ServerTime();
    if (ewmh) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = AtomOf(kNetActiveWindow);
        event.xclient.format = 32;
        // Source indication 2 ("pager"): the request comes on the user's behalf, so window
        // managers with focus-stealing prevention still honour it.
        event.xclient.data.l[0] = kSourcePager;
        event.xclient.data.l[1] = static_cast<long>(time);
        event.xclient.data.l[2] = 0;
        // Sent to the root with the substructure masks, so it reaches the window manager that
        // listens there.
        XSendEvent(m_display, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XRaiseWindow(m_display, window);
    } else {
        XMapRaised(m_display, window);
        XSetInputFocus(m_display, window, RevertToParent, time);
    }
    if (trap.SyncFailed()) {
        return false;
    }
    if (!ewmh) {
        return true;
    }
    // The window manager acts on its own time; wait briefly so that a caller who asks for the
    // foreground window right after sees the change.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    // Polled every 4 ms. Each poll reads _NET_ACTIVE_WINDOW again, because ForegroundWindow keeps
    // no copy.
    while (ForegroundWindow() != w) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return true;
}

// Returns the first candidate, topmost first, whose class and title equal the ones given; an empty
// class or title matches any. Registered own windows are searched even when the manager does not
// list them.
WindowHandle X11Platform::FindWindow(std::string_view className, std::string_view title) {
    std::vector<WindowHandle> candidates = TopLevelWindows();
    for (WindowHandle own : m_ownWindows) {
        if (std::find(candidates.begin(), candidates.end(), own) == candidates.end()) {
            candidates.push_back(own);
        }
    }
    // A window's class is set before it is mapped and may change only while it is withdrawn, that
    // is off the list: it is read once per stay on the list, not on every search.
    std::map<WindowHandle, std::string> classes;
    WindowHandle found = 0;
    for (WindowHandle w : candidates) {
        const auto known = m_classCache.find(w);
        // Cached classes are used as they are. Empty ones are not cached, so a window without a
        // class is asked on every search.
        const std::string windowClass = known != m_classCache.end() ? known->second : WindowClass(w);
        if (!windowClass.empty()) {
            classes.emplace(w, windowClass);
        }
        // The title is read only for a window whose class matches, and only until one is found.
        // The loop still goes on, so every candidate's class enters the new cache.
        if (found == 0 && (className.empty() || windowClass == className) &&
            (title.empty() || WindowTitle(w) == title)) {
            found = w;
        }
    }
    // The cache now holds only this search's candidates, so a window that left the list is asked
    // again when it comes back.
    m_classCache = std::move(classes);
    return found;
}

// The root is the desktop. Otherwise the first _NET_WM_WINDOW_TYPE entry known here decides, with
// unknown entries skipped. NORMAL, or no known entry, gives None.
ShellKind X11Platform::ShellWindowKind(WindowHandle w) {
    Window window = 0;
    if (!FromHandle(w, window)) {
        return ShellKind::None;
    }
    if (window == Root()) {
        return ShellKind::Desktop;
    }
    X11ErrorTrap trap(m_display);
    const auto types = ReadLongs(window, AtomOf(kNetWmWindowType), XA_ATOM);
    const std::pair<AtomIndex, ShellKind> kinds[] = {
        {kTypeDock, ShellKind::Dock},         {kTypeDesktop, ShellKind::Desktop},
        {kTypeToolbar, ShellKind::Toolbar},   {kTypeMenu, ShellKind::Menu},
        {kTypeDropdownMenu, ShellKind::Menu}, {kTypePopupMenu, ShellKind::Menu},
        {kTypeCombo, ShellKind::Menu},        {kTypeUtility, ShellKind::Utility},
        {kTypeSplash, ShellKind::Splash},     {kTypeDialog, ShellKind::Dialog},
        {kTypeTooltip, ShellKind::Tooltip},   {kTypeNotification, ShellKind::Notification},
        {kTypeNormal, ShellKind::None},
    };
    // The list is in order of preference; the first type we know decides.
    for (unsigned long type : types) {
        for (const auto& [atom, kind] : kinds) {
            if (type == AtomOf(atom)) {
                return kind;
            }
        }
    }
    // Applies only when the window has no type at all; a window with only unknown types stays
    // None.
    if (types.empty()) {
        // Without a type, a transient window is a dialog.
        Window owner = 0;
        if (XGetTransientForHint(m_display, window, &owner) && owner != 0) {
            return ShellKind::Dialog;
        }
    }
    return ShellKind::None;
}

// Uses Method::Auto, which tries shared memory first.
Bitmap X11Platform::CaptureScreen(const Rect& screen) {
    return m_capture->Capture(screen);
}

Bitmap X11Platform::CaptureScreenParts(const Rect& screen, const std::vector<Rect>& parts) {
    return m_capture->CaptureParts(screen, parts);
}

// Motion is sent before any button, so a press lands at the new position. Returns true in every
// case.
bool X11Platform::SendMouse(const MouseInput& input) {
    using namespace InputFlags;
    const uint32_t flags = input.flags;
    if (flags & kMouseMove) {
        if (flags & kMouseAbsolute) {
            const Size size = ScreenSize();
            // Absolute values are turned into pixels against the current root size.
            XTestFakeMotionEvent(m_display, m_screen, AbsoluteToPixel(input.dx, size.width),
                                 AbsoluteToPixel(input.dy, size.height), CurrentTime);
        } else {
            XTestFakeRelativeMotionEvent(m_display, input.dx, input.dy, CurrentTime);
        }
    }
    // XTest takes physical button numbers and the server applies the pointer mapping, just as
    // Windows applies the swap to injected left/right events. The program already sends the right
    // button when it means the primary one on a swapped mouse, so no swap may happen here.
    const std::pair<uint32_t, std::pair<unsigned, bool>> buttons[] = {
        {kMouseLeftDown, {1, true}}, {kMouseLeftUp, {1, false}},    {kMouseRightDown, {3, true}},
        {kMouseRightUp, {3, false}}, {kMouseMiddleDown, {2, true}}, {kMouseMiddleUp, {2, false}},
    };
    // The table's order sends each press before its release, so a record with both flags gives one
    // click. Buttons go left, then right, then middle.
    for (const auto& [flag, action] : buttons) {
        if (flags & flag) {
            XTestFakeButtonEvent(m_display, action.first, action.second, CurrentTime);
        }
    }
    return true;
}

bool X11Platform::SendKey(const KeyboardInput& input) {
    // Only the first keysym listed for the virtual key is used; 0 there means the key has none.
    const unsigned long keysym = KeysymsForVirtualKey(input.virtualKey)[0];
    if (keysym == 0) {
        return false;
    }
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    // The keysym has no key in the current keyboard mapping.
    if (code == 0) {
        return false;
    }
    XTestFakeKeyEvent(m_display, code, (input.flags & InputFlags::kKeyUp) ? False : True, CurrentTime);
    return true;
}

// Returns the number of records sent, or none without XTest. Mouse records always count; key
// records count only when their key is found.
unsigned X11Platform::SendInput(const std::vector<InputRecord>& records) {
    if (!m_hasXTest) {
        return 0;
    }
    X11ErrorTrap trap(m_display);
    unsigned sent = 0;
    for (const InputRecord& record : records) {
        const bool ok = record.type == InputRecord::Type::Mouse ? SendMouse(record.mouse) : SendKey(record.keyboard);
        sent += ok ? 1 : 0;
    }
    // XFlush, not XSync: the events need to leave now, but nothing needs an answer.
    XFlush(m_display);
    return sent;
}

Point X11Platform::CursorPos() {
    X11ErrorTrap trap(m_display);
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    // Root coordinates, whichever window the pointer is over.
    XQueryPointer(m_display, Root(), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

void X11Platform::SetCursorPos(Point screen) {
    X11ErrorTrap trap(m_display);
    // With source None the pointer moves wherever it is. The destination is the root, so screen is
    // taken in root coordinates.
    XWarpPointer(m_display, kNoXid, Root(), 0, 0, 0, 0, screen.x, screen.y);
    // Sent now rather than with the next request.
    XFlush(m_display);
}

// physicalButton counts from 1. Example: a left-handed map {3, 2, 1} makes physical 1 logical 3,
// which is tested with Button1Mask << 2, that is Button3Mask.
bool X11Platform::ButtonDown(int physicalButton) {
    // The pointer mask holds logical buttons; GetAsyncKeyState asks about physical ones, so go
    // through the pointer mapping (a left-handed mouse reports its left button as logical 3).
    unsigned char map[32] = {};
    const int count = XGetPointerMapping(m_display, map, sizeof map);
    if (physicalButton < 1 || physicalButton > count) {
        return false;
    }
    const int logical = map[physicalButton - 1];
    // Logical 0 means the button is disabled, and the pointer mask has bits only for buttons 1 to
    // 5.
    if (logical < 1 || logical > 5) {
        return false;
    }
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(m_display, Root(), &root, &child, &rootX, &rootY, &x, &y, &mask)) {
        return false;
    }
    return (mask & (Button1Mask << (logical - 1))) != 0;
}

// Mouse buttons go by physical number: left 1, middle 2, right 3. A key is down when any keysym of
// the virtual key sits on a pressed key.
int16_t X11Platform::AsyncKeyState(int virtualKey) {
    X11ErrorTrap trap(m_display);
    switch (virtualKey) {
        case VirtualKey::kLeftButton:
            return ButtonDown(1) ? kKeyDown : 0;
        case VirtualKey::kRightButton:
            return ButtonDown(3) ? kKeyDown : 0;
        case VirtualKey::kMiddleButton:
            return ButtonDown(2) ? kKeyDown : 0;
        default:
            break;
    }
    char keys[32] = {};
    // A bit vector of all 256 keycodes, eight per byte: keycode 38 is bit 6 of byte 4.
    XQueryKeymap(m_display, keys);
    for (unsigned long keysym : KeysymsForVirtualKey(virtualKey)) {
        if (keysym == 0) {
            continue;
        }
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        if (code != 0 && (keys[code / 8] & (1 << (code % 8)))) {
            return kKeyDown;
        }
    }
    return 0;
}

bool X11Platform::ButtonsSwapped() {
    X11ErrorTrap trap(m_display);
    unsigned char map[32] = {};
    const int count = XGetPointerMapping(m_display, map, sizeof map);
    // The buttons count as swapped when the first physical button acts as logical button 3.
    return count >= 1 && map[0] == 3;
}

bool X11Platform::PrimaryButtonDown() {
    // The pointer mapping turns the primary physical button (the right one when swapped) into
    // logical button 1, so one query answers without reading the mapping.
    X11ErrorTrap trap(m_display);
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    return XQueryPointer(m_display, Root(), &root, &child, &rootX, &rootY, &x, &y, &mask) && (mask & Button1Mask) != 0;
}

Size X11Platform::ScreenSize() {
    // Not Xlib's size from the connection's start, which goes stale when the screen is resized:
    // the capture follows the root window's configure events, without a round trip.
    X11ErrorTrap trap(m_display);
    const Rect bounds = m_capture->RootBounds();
    return {bounds.Width(), bounds.Height()};
}

// Reads Xft.dpi from the resource string, or uses 96. A line must begin with the key exactly; atof
// skips spaces after it and stops at the first character that is not part of a number. Values
// outside 24 to 960 are ignored, and the last valid line wins. Rounding gives 121 for 120.5 and 96
// for 96.4.
Size X11Platform::ScreenDensity() {
    int dpi = 96;
    if (const char* resources = XResourceManagerString(m_display)) {
        const std::string text = resources;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            constexpr std::string_view kKey = "Xft.dpi:";
            if (line.compare(0, kKey.size(), kKey) == 0) {
                const double value = std::atof(line.c_str() + kKey.size());
                if (value >= 24 && value <= 960) {
                    dpi = static_cast<int>(value + 0.5);
                }
            }
        }
    }
    return {dpi, dpi};
}

// Names one of the program's own windows so that FindWindow can find it. WM_CLASS gets className
// as both instance and class, and the title is written as UTF8_STRING to both _NET_WM_NAME and
// WM_NAME. Returns 0 when the window is gone or a change fails.
WindowHandle X11Platform::RegisterOwnWindow(uintptr_t nativeId, std::string_view className, std::string_view title) {
    const Window window = static_cast<Window>(nativeId);
    if (!IsWindow(window)) {
        return 0;
    }
    X11ErrorTrap trap(m_display);
    if (!className.empty()) {
        // Copied because XClassHint takes writable, zero-terminated strings.
        std::string name(className);
        XClassHint hint{};
        hint.res_name = name.data();
        hint.res_class = name.data();
        XSetClassHint(m_display, window, &hint);
    }
    if (!title.empty()) {
        const std::string text(title);
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        XChangeProperty(m_display, window, AtomOf(kNetWmName), AtomOf(kUtf8String), 8, PropModeReplace, bytes,
                        static_cast<int>(text.size()));
        XChangeProperty(m_display, window, XA_WM_NAME, AtomOf(kUtf8String), 8, PropModeReplace, bytes,
                        static_cast<int>(text.size()));
    }
    if (trap.SyncFailed()) {
        return 0;
    }
    m_ownWindows.insert(window);
    // The old cached class would otherwise hide the new one from the next search.
    m_classCache.erase(window);
    return window;
}

void X11Platform::UnregisterOwnWindow(WindowHandle w) {
    // Its cached class, if any, is dropped at the next FindWindow unless the manager still lists
    // the window.
    m_ownWindows.erase(w);
}

namespace {

// Either a non-empty Wayland display variable or a session type of wayland counts.
bool InWaylandSession() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* session = std::getenv("XDG_SESSION_TYPE");
    return (wayland && *wayland) || (session && std::string_view(session) == "wayland");
}

}  // namespace

std::string X11Platform::StartupProblemInBrief() {
    if (InWaylandSession()) {
        return kWaylandSessionBrief;
    }
    // Empty when nothing is wrong; a Wayland session is reported ahead of a missing XTest.
    return m_hasXTest ? "" : kNoInputBrief;
}

std::string X11Platform::StartupProblem() {
    std::string problem;
    if (InWaylandSession()) {
        problem =
            "This is a Wayland session, and Wenzo works through X11 here: it sees and drives only programs that "
            "themselves use X11 (Xwayland), so a browser running as a Wayland program can be neither read nor "
            "played. Start Wenzo without --platform x11 to share the screen through the desktop instead, or start "
            "the browser in X11 mode.";
    }
    // Both problems can apply at once; they are joined with a space.
    if (!m_hasXTest) {
        if (!problem.empty()) {
            problem += ' ';
        }
        problem +=
            "The X server has no XTEST extension, so Wenzo cannot click or type into the game; hints still work.";
    }
    return problem;
}

uint32_t X11Platform::TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Milliseconds of the steady clock, cut to 32 bits. The count wraps every 2^32 ms, about 49.7
    // days, but the difference of two values taken in unsigned arithmetic stays right across one
    // wrap.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void X11Platform::Sleep(uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
