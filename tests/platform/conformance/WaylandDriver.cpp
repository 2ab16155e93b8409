/*
 * Drives the Wayland backend against a headless desktop shared by the whole run, with a separate
 * pattern-window program as the one test window. CreateWindow starts that program with the seed,
 * waits until screen captures match the pattern, then clicks it for keyboard focus. The program's
 * log file is the input channel: TakeInput parses whole lines past the byte offset m_taken. Poll
 * is the waiting primitive behind creation, input and Eventually, and actions a client cannot take
 * add a test failure.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "DesktopConformance.h"
#include "HeadlessGnome.h"
#include "platform/KeyMapping.h"
#include "platform/wayland/WaylandPlatform.h"

// The Wayland driver: the backend on a private headless mutter, its session through mutter's own
// remote-desktop and screen-cast interfaces (no dialog). A Wayland client can neither see other
// windows nor place its own, so the test window is the full-screen pattern window
// (tests/wayland/PatternWindow.cpp), the shared screen is the one window the platform knows, and
// the gaps say what the suite leaves out. One compositor for the whole run, a fresh platform (and
// session) for each test.
namespace {

// Generous: the compositor, the window's program and the test share a loaded machine.
constexpr auto kWait = std::chrono::seconds(20);

// Checks every 20 ms until the deadline and once more after it, so a zero timeout still evaluates
// the condition exactly once.
bool Poll(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kWait) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

HeadlessGnome& SharedDesktop() {
    // Made on first use and kept until the program exits, so each test's driver talks to the same
    // compositor.
    static const std::unique_ptr<HeadlessGnome> desktop = std::make_unique<HeadlessGnome>();
    return *desktop;
}

// Returns the lowest virtual key from 1 to 255 whose keysym list holds keysym, and 0 when none
// does. Zero entries are skipped, so keysym 0 always gives 0.
int VirtualKeyOf(unsigned long keysym) {
    for (int vk = 1; vk < 256; ++vk) {
        for (const unsigned long candidate : KeysymsForVirtualKey(vk)) {
            if (candidate != 0 && candidate == keysym) {
                return vk;
            }
        }
    }
    return 0;
}

// One line of the pattern window's report as the suite's input, if it is one.
bool ParseInput(const std::string& line, ReceivedInput& input) {
    // %15s leaves room for the terminator in the 16-byte word.
    char word[16] = {};
    int x = 0;
    int y = 0;
    int button = 0;
    unsigned keysym = 0;
    if (std::sscanf(line.c_str(), "%15s %d %d %d", word, &x, &y, &button) == 4 &&
        (std::string(word) == "press" || std::string(word) == "release")) {
        // "press 10 20 1" becomes a ButtonDown of button 1 at client (10, 20), and the first
        // letter tells press from release. Any other Qt button becomes 0.
        input.kind = word[0] == 'p' ? ReceivedInput::Kind::ButtonDown : ReceivedInput::Kind::ButtonUp;
        // Qt's buttons: 1 left, 2 right, 4 middle.
        input.button = button == 1 ? 1 : button == 2 ? 3 : button == 4 ? 2 : 0;
        input.client = {x, y};
        return true;
    }
    if (std::sscanf(line.c_str(), "%15s %x", word, &keysym) == 2 &&
        (std::string(word) == "key" || std::string(word) == "keyup")) {
        input.kind = std::string(word) == "key" ? ReceivedInput::Kind::KeyDown : ReceivedInput::Kind::KeyUp;
        input.virtualKey = VirtualKeyOf(keysym);
        // Control is taken from the text " ctrl" anywhere in the line, not from key state.
        input.control = line.find(" ctrl") != std::string::npos;
        return true;
    }
    return false;
}

class WaylandDriver final : public DesktopDriver {
public:
    WaylandDriver(HeadlessGnome& desktop, std::unique_ptr<Platform> platform)
        : m_desktop(desktop), m_platform(std::move(platform)) {}

    ~WaylandDriver() override {
        // Nothing a failed test left held may reach the next one.
        using namespace InputFlags;
        // Each button the platform still reports down gets its release, and then Control if it is
        // held.
        const std::pair<int, uint32_t> held[] = {{VirtualKey::kLeftButton, kMouseLeftUp},
                                                 {VirtualKey::kRightButton, kMouseRightUp},
                                                 {VirtualKey::kMiddleButton, kMouseMiddleUp}};
        for (const auto& [key, up] : held) {
            if (m_platform->AsyncKeyState(key)) {
                m_platform->SendInput({InputRecord::Mouse(up)});
            }
        }
        if (m_platform->AsyncKeyState(VirtualKey::kControl)) {
            m_platform->SendInput({InputRecord::Key(VirtualKey::kControl, kKeyUp)});
        }
        m_platform.reset();
        m_window.Stop();
    }

    Platform& Desktop() override { return *m_platform; }

    WindowHandle CreateWindow(const TestWindowSpec& spec) override {
        // Only one test window exists at a time: while the pattern program runs, a second request
        // gets 0.
        if (m_window.Running()) {
            return 0;
        }
        // Each window writes its own log, numbered across the run by s_windows, so a later window
        // never reads an earlier one's lines.
        m_log = m_desktop.RuntimeDir() + "/conformance-window-" + std::to_string(++s_windows) + ".log";
        m_taken = 0;
        if (!m_desktop.StartClient(m_window, {WENZO_PATTERN_WINDOW, "--seed", std::to_string(spec.seed)}, m_log,
                                   {"QT_QPA_PLATFORM=wayland"})) {
            return 0;
        }
        // The window fills the screen, so each probe expects PatternPixel at its own screen point.
        // On a 1024 by 768 screen the probes are (0, 0), (1023, 0), (512, 384), (0, 767) and
        // (1023, 767).
        const Size screen = m_platform->ScreenSize();
        const Point corners[] = {{0, 0},
                                 {screen.width - 1, 0},
                                 {screen.width / 2, screen.height / 2},
                                 {0, screen.height - 1},
                                 {screen.width - 1, screen.height - 1}};
        const bool shown = Poll([&] {
            for (const Point p : corners) {
                if (m_platform->CaptureScreen({p.x, p.y, p.x + 1, p.y + 1}).Pixel(0, 0) !=
                    PatternPixel(spec.seed, p.x, p.y)) {
                    return false;
                }
            }
            return true;
        });
        if (!shown) {
            std::fprintf(stderr, "the pattern window did not show: %s\n", ReadFile(m_log).c_str());
            return 0;
        }
        // A new window gets the keyboard when the user clicks it; the click is the driver's, not input
        // for the test.
        const Point centre{screen.width / 2, screen.height / 2};
        m_platform->SetCursorPos(centre);
        m_platform->SendInput(
            {InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
        // The wait ends only when the log shows both the focus and the click's release, so the
        // whole click is logged before the offset below is taken.
        const bool focused = Poll([&] {
            const std::string log = ReadFile(m_log);
            return log.find("focus in") != std::string::npos && log.find("release ") != std::string::npos;
        });
        if (!focused) {
            std::fprintf(stderr, "the pattern window took no click: %s\n", ReadFile(m_log).c_str());
            return 0;
        }
        // Starting the input offset at the log's current end keeps the focusing click, and
        // everything before it, out of TakeInput.
        m_taken = ReadFile(m_log).size();
        // The suite's window is the platform's shared screen window, so both sides use one handle.
        return WaylandPlatform::kSourceWindow;
    }

    Point ClientOrigin(WindowHandle) override { return {0, 0}; }

    // Not to be had on Wayland (Lacks says so); the suite leaves out the checks that need them.
    void Move(WindowHandle, Point) override { ADD_FAILURE() << "Wayland clients cannot move windows"; }
    void Minimise(WindowHandle) override { ADD_FAILURE() << "Wayland clients cannot minimise windows"; }
    void Hide(WindowHandle) override { ADD_FAILURE() << "Wayland clients cannot hide other windows"; }
    void SetButtonsSwapped(bool) override { ADD_FAILURE() << "no left-handed setting for Wayland clients"; }

    // Only the pattern window is stopped; any other handle is ignored.
    void Destroy(WindowHandle w) override {
        if (w == WaylandPlatform::kSourceWindow) {
            m_window.Stop();
        }
    }

    std::vector<ReceivedInput> TakeInput(WindowHandle w, std::size_t expected) override {
        std::vector<ReceivedInput> taken;
        if (w != WaylandPlatform::kSourceWindow) {
            return taken;
        }
        const auto drain = [&] {
            const std::string log = ReadFile(m_log);
            // Whole lines only: the window may be writing the next.
            const size_t end = log.rfind('\n');
            // When the log has no complete line past m_taken nothing is added, and the call still
            // reports whether enough has already been taken.
            if (end == std::string::npos || end + 1 <= m_taken) {
                return taken.size() >= expected;
            }
            std::istringstream lines(log.substr(m_taken, end + 1 - m_taken));
            // The offset moves past every whole line read, including lines that are not input, so
            // no line is parsed twice.
            m_taken = end + 1;
            std::string line;
            while (std::getline(lines, line)) {
                ReceivedInput input;
                if (ParseInput(line, input)) {
                    taken.push_back(input);
                }
            }
            return taken.size() >= expected;
        };
        // With expected 0 the timeout is zero, so the log is drained once without waiting.
        // Otherwise the wait lasts up to kWait for the count, and the caller judges what came
        // back.
        Poll(drain, expected == 0 ? std::chrono::milliseconds(0) : std::chrono::milliseconds(kWait));
        return taken;
    }

    bool Eventually(const std::function<bool()>& condition) override { return Poll(condition); }

    std::string Lacks(DesktopGap gap) const override {
        switch (gap) {
            case DesktopGap::WindowList:
                return "Wayland gives clients no list of other programs' windows";
            case DesktopGap::PlacingWindows:
                return "Wayland clients cannot place, move, minimise or hide windows: the test window fills the "
                       "screen";
            case DesktopGap::Foreground:
                return "Wayland clients cannot know or choose the window in front";
            case DesktopGap::ButtonSwapSetting:
                return "the left-handed setting is the compositor's, for physical mice only";
            // These two gaps fall through to an empty reason, so the suite runs those checks here.
            case DesktopGap::ForegroundPassesOnWhenAWindowGoes:
            case DesktopGap::SwapAppliedToInjectedButtons:
                break;
        }
        return {};
    }

private:
    static inline int s_windows = 0;
    HeadlessGnome& m_desktop;
    std::unique_ptr<Platform> m_platform;
    ChildProcess m_window;
    std::string m_log;
    size_t m_taken = 0;
};

DesktopBackend WaylandBackend() {
    // A missing desktop skips the test, while one that is present but failed makes the test fail,
    // with its error as the reason.
    return {"Wayland", [](std::string& why, bool& skip) -> std::unique_ptr<DesktopDriver> {
                HeadlessGnome& desktop = SharedDesktop();
                if (desktop.Missing()) {
                    why = desktop.Error();
                    skip = true;
                    return nullptr;
                }
                if (!desktop.Ok()) {
                    why = desktop.Error();
                    return nullptr;
                }
                // Set in the process environment before the platform is created, so CreatePlatform
                // can see it.
                setenv("WENZO_WAYLAND_SESSION", "mutter", 1);
                std::unique_ptr<Platform> platform = CreatePlatform("wayland", &why);
                if (!platform) {
                    return nullptr;
                }
                // A platform that was made but reports a startup problem also fails the test with
                // that text.
                if (!platform->StartupProblem().empty()) {
                    why = platform->StartupProblem();
                    return nullptr;
                }
                return std::make_unique<WaylandDriver>(desktop, std::move(platform));
            }};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Wayland, DesktopConformance, testing::Values(WaylandBackend()), BackendName);
