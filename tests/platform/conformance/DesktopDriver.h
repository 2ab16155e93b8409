#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PatternPixel.h"
#include "platform/Platform.h"

// What the desktop conformance suite needs of a backend beyond the Platform interface itself: a way
// to make windows of its own on that desktop, to do to them what a user or another program would
// do, and to see what input reached them. One driver per backend (see README.md in this folder).
//
// Every action returns once the platform shows its direct effect (a created window is listed and
// painted, a minimised one reports itself minimised, a destroyed one is gone). What the desktop
// does on its own afterwards, such as handing the foreground on, the suite waits for with
// Eventually.

// The class name every test window carries.
inline constexpr const char* kTestWindowClass = "WenzoConformance";

struct TestWindowSpec {
    std::string title;
    Point origin;  // the client area's top-left corner on the screen
    Size size;     // of the client area
    int seed = 0;  // the client area shows PatternPixel(seed, x, y) at client point (x, y)
};

// One piece of input as the receiving window saw it.
struct ReceivedInput {
    enum class Kind { ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind = Kind::ButtonDown;
    int button = 0;        // button events: the logical button, 1 primary, 2 middle, 3 secondary
    int virtualKey = 0;    // key events: the VirtualKey code
    Point client;          // button events: the pointer in client-area coordinates
    bool control = false;  // a Control key was held
    friend bool operator==(const ReceivedInput&, const ReceivedInput&) = default;
};

// Behaviour that a test desktop may not show although the real desktop does, or that a kind of
// desktop does not have at all (Wayland gives clients no window list and no foreground).
enum class DesktopGap {
    ForegroundPassesOnWhenAWindowGoes,  // and what it uncovered is painted again
    SwapAppliedToInjectedButtons,
    // The platform lists no windows of other programs (titles, classes, stacking, window at a point).
    WindowList,
    // Windows cannot be placed, moved, minimised or hidden by their program: the driver's one test
    // window fills the screen whatever the request says (ClientOrigin tells), and there is no second.
    PlacingWindows,
    // No program knows which window is in front or can bring one there.
    Foreground,
    // The left-handed mouse setting is not the platform's to read; buttons go in as logical buttons.
    ButtonSwapSetting,
};

class DesktopDriver {
public:
    virtual ~DesktopDriver() = default;

    // The platform under test, talking to the same desktop as the driver.
    virtual Platform& Desktop() = 0;

    // An ordinary top-level application window: titled, class kTestWindowClass, shown, on top of the
    // others and active, its client area where the request puts it and painted with its pattern (and
    // painted again by whatever means whenever it is uncovered). 0 when it cannot be made.
    virtual WindowHandle CreateWindow(const TestWindowSpec& spec) = 0;
    // Where the client area's top-left corner is on the screen now.
    virtual Point ClientOrigin(WindowHandle w) = 0;
    // Moves the window so that its client area's top-left corner is at origin, also when that puts
    // part of the window off the screen.
    virtual void Move(WindowHandle w, Point origin) = 0;
    virtual void Minimise(WindowHandle w) = 0;
    // Hides the window as its program would (not minimised: gone from the screen).
    virtual void Hide(WindowHandle w) = 0;
    virtual void Destroy(WindowHandle w) = 0;
    // The user's left-handed mouse setting; the driver puts it back when it goes.
    virtual void SetButtonsSwapped(bool swapped) = 0;

    // The input w received since the last call, oldest first; waits (up to a few seconds) until at
    // least `expected` pieces have arrived.
    virtual std::vector<ReceivedInput> TakeInput(WindowHandle w, std::size_t expected) = 0;

    // Whether the condition holds, waiting for it (up to a few seconds) where the desktop acts on
    // its own time; a desktop that acts at once asks only once.
    virtual bool Eventually(const std::function<bool()>& condition) = 0;

    // Empty where the test desktop behaves like the real one; otherwise why it does not: a failing
    // that lies with the test desktop itself (an emulator's gap), or a behaviour the kind of desktop
    // does not have, never a fault of the backend.
    virtual std::string Lacks(DesktopGap) const { return {}; }
};

// How the suite gets a fresh driver for each test. `make` returns null with a reason when the
// backend cannot run; `skip` says whether that reason is a missing tool (the test is skipped) rather
// than a fault (the test fails).
struct DesktopBackend {
    const char* name;
    std::function<std::unique_ptr<DesktopDriver>(std::string& why, bool& skip)> make;
};

inline void PrintTo(const DesktopBackend& backend, std::ostream* out) {
    *out << backend.name;
}
