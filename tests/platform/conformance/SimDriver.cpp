/*
 * Drives the simulated desktop for the shared suite, and each driver owns a fresh SimDesktop. A
 * test window becomes a sim window whose rectangle is the requested client area and whose pixel
 * callback paints the pattern. A listener installed at creation turns each of that window's input
 * events into a ReceivedInput and appends it to that window's queue in m_received, and TakeInput
 * hands the queue over. Every action takes effect inside the sim call, so neither Eventually nor
 * TakeInput waits.
 */
#include <map>

#include "DesktopConformance.h"
#include "platform/sim/SimDesktop.h"

// The simulated desktop's driver: its own test interface does everything at once.
namespace {

class SimDriver final : public DesktopDriver {
public:
    SimDriver() : m_desktop({1024, 768}) {}

    Platform& Desktop() override { return m_desktop; }

    WindowHandle CreateWindow(const TestWindowSpec& spec) override {
        SimWindowSpec window;
        window.title = spec.title;
        window.className = kTestWindowClass;
        window.rect = {spec.origin.x, spec.origin.y, spec.origin.x + spec.size.width, spec.origin.y + spec.size.height};
        window.pixels = [seed = spec.seed](Bitmap& canvas) {
            for (int y = 0; y < canvas.Height(); ++y) {
                for (int x = 0; x < canvas.Width(); ++x) {
                    canvas.SetPixel(x, y, PatternPixel(seed, x, y));
                }
            }
        };
        const WindowHandle w = m_desktop.CreateWindow(std::move(window));
        // Each event the desktop sends to w is passed to Record under w's handle.
        m_desktop.SetInputListener(w, [this, w](const SimInputEvent& event) { Record(w, event); });
        return w;
    }

    Point ClientOrigin(WindowHandle w) override {
        Rect rect;
        m_desktop.WindowRect(w, rect);
        return {rect.left, rect.top};
    }

    void Move(WindowHandle w, Point origin) override {
        Rect rect;
        m_desktop.WindowRect(w, rect);
        // Keeps width and height: a 200 by 100 window moved to (50, 60) gets the rectangle {50,
        // 60, 250, 160}.
        m_desktop.SetWindowRect(w, {origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()});
    }

    void Minimise(WindowHandle w) override { m_desktop.SetMinimized(w, true); }
    void Hide(WindowHandle w) override { m_desktop.SetVisible(w, false); }
    void Destroy(WindowHandle w) override { m_desktop.DestroyWindow(w); }
    void SetButtonsSwapped(bool swapped) override { m_desktop.SetButtonsSwapped(swapped); }

    // Swapping with an empty vector returns everything queued and leaves the queue empty, and
    // expected plays no part. operator[] makes an empty entry for a window never seen, so such a
    // window also gives an empty result.
    std::vector<ReceivedInput> TakeInput(WindowHandle w, std::size_t) override {
        std::vector<ReceivedInput> taken;
        taken.swap(m_received[w]);
        return taken;
    }

    bool Eventually(const std::function<bool()>& condition) override { return condition(); }

private:
    void Record(WindowHandle w, const SimInputEvent& event) {
        using SimKind = SimInputEvent::Kind;
        // Pointer movement is dropped because ReceivedInput has no kind for it.
        if (event.kind == SimKind::MouseMove) {
            return;
        }
        ReceivedInput input;
        switch (event.kind) {
            case SimKind::ButtonDown:
                input.kind = ReceivedInput::Kind::ButtonDown;
                break;
            case SimKind::ButtonUp:
                input.kind = ReceivedInput::Kind::ButtonUp;
                break;
            case SimKind::KeyDown:
                input.kind = ReceivedInput::Kind::KeyDown;
                break;
            default:
                input.kind = ReceivedInput::Kind::KeyUp;
                break;
        }
        const bool key = event.kind == SimKind::KeyDown || event.kind == SimKind::KeyUp;
        if (key) {
            input.virtualKey = event.virtualKey;
        } else {
            // Any button other than primary or middle counts as 3, the secondary.
            input.button = event.button == SimButton::Primary ? 1 : event.button == SimButton::Middle ? 2 : 3;
            input.client = event.window;
        }
        // Control comes from the desktop's key state at the moment of recording, and the high bit
        // marks a key that is down.
        input.control = (m_desktop.AsyncKeyState(VirtualKey::kControl) & 0x8000) != 0;
        m_received[w].push_back(input);
    }

    SimDesktop m_desktop;
    std::map<WindowHandle, std::vector<ReceivedInput>> m_received;
};

DesktopBackend SimBackend() {
    return {"Sim", [](std::string&, bool&) -> std::unique_ptr<DesktopDriver> { return std::make_unique<SimDriver>(); }};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sim, DesktopConformance, testing::Values(SimBackend()), BackendName);
