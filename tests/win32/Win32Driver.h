#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

// The colour (0x00RRGGBB) of client pixel (x, y) of the test window with the given seed; neighbours,
// rows and windows all differ, so a shifted or wrong capture never matches.
inline uint32_t PatternPixel(int seed, int x, int y) {
    const auto r = static_cast<uint32_t>((x * 37 + y * 11 + seed * 101) & 0xFF);
    const auto g = static_cast<uint32_t>((x * 5 + y * 53 + seed * 29) & 0xFF);
    const auto b = static_cast<uint32_t>(((x ^ y) + seed * 71) & 0xFF);
    return (r << 16) | (g << 8) | b;
}

inline constexpr const char* kTestWindowClass = "WenzoConformance";

struct TestWindowSpec {
    std::string title;
    Point origin;  // the client area's top-left corner on the screen
    Size size;     // of the client area
    int seed = 0;  // the client area shows PatternPixel(seed, x, y)
};

// One piece of input as the receiving window saw it.
struct ReceivedInput {
    enum class Kind { ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind = Kind::ButtonDown;
    int button = 0;  // 1 primary, 2 middle, 3 secondary
    int virtualKey = 0;
    Point client;          // button events: the pointer in client coordinates
    bool control = false;  // a Control key was held
    friend bool operator==(const ReceivedInput&, const ReceivedInput&) = default;
};

// Plain Win32 windows of the test's own, painting a known pattern and recording the input they get,
// beside the Win32 platform under test. Windows belong to the calling thread, whose messages are
// pumped while the driver waits.
class Win32Driver {
public:
    Win32Driver();
    ~Win32Driver();
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;

    Platform& Desktop() { return *m_platform; }

    // Shown, on top and active, its client area where asked, painted. 0 when it cannot be made.
    WindowHandle CreateWindow(const TestWindowSpec& spec);
    Point ClientOrigin(WindowHandle w);
    void Move(WindowHandle w, Point origin);
    void Minimise(WindowHandle w);
    void Hide(WindowHandle w);
    void Destroy(WindowHandle w);
    void SetButtonsSwapped(bool swapped);

    // The input w received since the last call, oldest first; waits (a few seconds at most) until
    // at least `expected` pieces arrived.
    std::vector<ReceivedInput> TakeInput(WindowHandle w, std::size_t expected);
    // Whether the condition comes true within a few seconds, messages pumped meanwhile.
    bool Eventually(const std::function<bool()>& condition);

    // Handles the window's messages; public for the window procedure.
    struct State;

private:
    void Pump();

    std::unique_ptr<Platform> m_platform;
    std::map<WindowHandle, std::unique_ptr<State>> m_windows;
    bool m_swapChanged = false;
    bool m_swapWas = false;
};
