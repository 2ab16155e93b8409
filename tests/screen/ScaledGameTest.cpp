#include <cmath>
#include <vector>

#include "GameScreenFixture.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "screen/ScaledMarker.h"

namespace {

constexpr int kVkNumpadAdd = 0x6B;
constexpr int kVkNumpadSubtract = 0x6D;
// A window that shows the part of the game around the marker (the frame from (300, 400) on) at
// any scale up to 2: the page scrolled so, to keep the pictures small.
constexpr Rect kWindow{0, 0, 760, 520};
constexpr Point kCorner{300, 400};
constexpr Point kCornerAt{40, 40};

Point FrameAt(double scale) {
    return {kCornerAt.x - static_cast<int>(kCorner.x * scale), kCornerAt.y - static_cast<int>(kCorner.y * scale)};
}

// The practice game's start screen drawn as a browser draws a page at a scale: every window pixel
// takes the frame pixel under it (nearest neighbour, as the page asks of the browser).
void DrawScaledFrame(Bitmap& canvas, const std::vector<uint32_t>& frame, double scale) {
    const Point at = FrameAt(scale);
    for (int y = kCornerAt.y; y < canvas.Height(); ++y) {
        const int fy = static_cast<int>((y - at.y) / scale);
        for (int x = kCornerAt.x; x < canvas.Width() && fy < practice::kFrameHeight; ++x) {
            const int fx = static_cast<int>((x - at.x) / scale);
            if (fx < practice::kFrameWidth) canvas.SetPixel(x, y, frame[fy * practice::kFrameWidth + fx]);
        }
    }
}

std::vector<uint32_t> StartScreen() {
    return practice::PracticeRenderer::RenderFrame(practice::PracticeGame());
}

TEST(ScaledMarker, MeasuresTheScaleTheGameIsDrawnAt) {
    const std::vector<uint32_t> frame = StartScreen();
    const struct {
        double scale;
        int percent;
    } cases[] = {{0.5, 50}, {2.0 / 3.0, 67}, {0.8, 80}, {1.0, 100}, {1.25, 125}, {1.5, 150}, {1.75, 175}, {2.0, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Bitmap canvas(kWindow.Width(), kWindow.Height());
        canvas.Fill(0x10121C);
        DrawScaledFrame(canvas, frame, c.scale);
        const auto marker = ScaledMarker::Find(canvas);
        ASSERT_TRUE(marker);
        EXPECT_NEAR(marker->Percent(), c.percent, 5);
        EXPECT_EQ(marker->IsOneToOne(), c.scale == 1.0);
        EXPECT_EQ(marker->nominalHeight, 23);
        const Point anchor{FrameAt(c.scale).x + static_cast<int>(practice::kAnchorX * c.scale),
                           FrameAt(c.scale).y + static_cast<int>(practice::kAnchorY * c.scale)};
        EXPECT_NEAR(marker->centre.x, anchor.x, 2 * c.scale + 1);
        EXPECT_NEAR(marker->centre.y, anchor.y, 2 * c.scale + 1);
    }
}

TEST(ScaledMarker, YellowAndOrangeWithoutTheGameAroundThemAreNoMarker) {
    Bitmap canvas(400, 300);
    canvas.Fill(0x10121C);
    // A marker-shaped bar at twice the size, but on a light page and without the lamp.
    for (int y = 100; y < 146; ++y) {
        for (int x = 100; x < 104; ++x) canvas.SetPixel(x, y, 0xEE910C);
        for (int x = 104; x < 114; ++x) canvas.SetPixel(x, y, 0xF0CF01);
    }
    EXPECT_FALSE(ScaledMarker::Find(canvas));
}

// A browser window showing the game at a desktop scale, with the page zoom following the keys it
// receives the way Chromium's does.
class ScaledBrowser : public GameScreenTest {
protected:
    static constexpr double kLadder[] = {0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 0.75, 0.8, 0.9, 1.0,
                                         1.1,  1.25,       1.5, 1.75,       2.0,  2.5, 3.0};
    static constexpr int kHundred = 7;

    WindowHandle AddBrowser(double deviceScale, int zoomIndex = kHundred, const char* className = "Chromium") {
        m_deviceScale = deviceScale;
        m_zoom = zoomIndex;
        SimWindowSpec spec;
        spec.title = "Vexlo - Chromium";
        spec.className = className;
        spec.rect = kWindow;
        spec.blankColour = 0x10121C;
        spec.pixels = [this](Bitmap& canvas) {
            FollowKeys();
            DrawScaledFrame(canvas, m_frame, Drawn());
        };
        m_game = desktop.CreateWindow(spec);
        return m_game;
    }

    // Ctrl+0, Ctrl+minus and Ctrl+plus that reached the game window since the last look.
    void FollowKeys() {
        const auto& log = desktop.InputLog();
        for (; m_seen < log.size(); ++m_seen) {
            const InputRecord& r = log[m_seen].record;
            if (r.type != InputRecord::Type::Keyboard) continue;
            const bool up = (r.keyboard.flags & InputFlags::kKeyUp) != 0;
            if (r.keyboard.virtualKey == VirtualKey::kControl) {
                m_control = !up;
            } else if (!up && m_control && log[m_seen].target == m_game) {
                if (r.keyboard.virtualKey == VirtualKey::kDigit0) m_zoom = m_hundred;
                if (r.keyboard.virtualKey == kVkNumpadSubtract && m_zoom > 0) --m_zoom;
                if (r.keyboard.virtualKey == kVkNumpadAdd && m_zoom + 1 < static_cast<int>(m_ladder.size())) ++m_zoom;
                zoomKeys += r.keyboard.virtualKey != VirtualKey::kDigit0 ? 1 : 0;
            }
        }
    }

    // Cycles of 500 ms until the area is found; the number of cycles, 0 when none found it.
    int CyclesToFind(int limit) {
        for (int cycle = 1; cycle <= limit; ++cycle) {
            if (screen.LocateGameArea()) return cycle;
            desktop.Advance(500);
        }
        return 0;
    }

    // Firefox ESR 153's zoom steps, and its drawing: a CSS pixel is 60 app units, a device pixel a
    // whole number of them (40 at 150 %, 57 at 150 % zoomed to 70 %).
    void UseFirefox() {
        m_ladder = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1, 1.2, 1.3, 1.5, 1.7, 2.0};
        m_hundred = 8;
        m_zoom = m_hundred;
        m_appUnits = true;
    }
    double Drawn() const {
        const double zoom = m_ladder[static_cast<std::size_t>(m_zoom)];
        if (!m_appUnits) return m_deviceScale * zoom;
        return 60.0 / static_cast<double>(std::lround(std::lround(60.0 / m_deviceScale) / zoom));
    }

    std::vector<double> m_ladder{std::begin(kLadder), std::end(kLadder)};
    int m_hundred = kHundred;
    bool m_appUnits = false;
    int zoomKeys = 0;  // Ctrl+minus and Ctrl+plus presses that reached the game
    double m_deviceScale = 1.0;
    int m_zoom = kHundred;
    std::vector<uint32_t> m_frame = StartScreen();
    std::size_t m_seen = 0;
    bool m_control = false;
    WindowHandle m_game = 0;
    GameScreen screen;
};

TEST_F(ScaledBrowser, ZoomStepsBringTheGameToOneToOneBeforeItIsRead) {
    const struct {
        const char* name;
        double device;
        int zoom;
        const char* className;
        double finalZoom;
    } cases[] = {
        {"125 % desktop", 1.25, kHundred, "Chromium", 0.8},
        {"150 % desktop", 1.5, kHundred, "Chromium", 2.0 / 3.0},
        {"200 % desktop", 2.0, kHundred, "Chromium", 0.5},
        {"page zoomed to 67 %", 1.0, kHundred - 4, "Chromium", 1.0},
        {"page zoomed to 125 % on a 150 % desktop", 1.5, kHundred + 2, "Chromium", 2.0 / 3.0},
        {"150 % desktop in an unknown browser", 1.5, kHundred, "IEFrame", 2.0 / 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScreen::ResetProcessState();
        desktop.ClearInputLog();
        m_seen = 0;
        GameScreen fresh;
        const WindowHandle w = AddBrowser(c.device, c.zoom, c.className);
        bool found = false;
        bool sawScale = false;
        for (int cycle = 0; cycle < 40 && !found; ++cycle) {
            found = fresh.LocateGameArea();
            sawScale = sawScale || fresh.Zoom().CurrentState() == PageZoom::State::Setting;
            desktop.Advance(500);
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(kLadder[m_zoom], c.finalZoom);
        EXPECT_EQ(sawScale, c.device * kLadder[c.zoom] != 1.0);
        EXPECT_EQ(fresh.Anchor(), (Point{FrameAt(1.0).x + practice::kAnchorX, FrameAt(1.0).y + practice::kAnchorY}));
        EXPECT_EQ(fresh.Zoom().ScaledPercent(), 0);
        desktop.DestroyWindow(w);
    }
}

TEST_F(ScaledBrowser, ScaledGameIsNeverTakenForTheGameAtOneToOne) {
    // A non-browser window gets no keys, so the scale stays and the game is never read.
    AddBrowser(1.25, kHundred, "Imageviewer");
    EXPECT_EQ(CyclesToFind(16), 0);
    EXPECT_TRUE(desktop.InputLog().empty());
    EXPECT_FALSE(screen.IsReady());
    EXPECT_NEAR(screen.Zoom().ScaledPercent(), 125, 3);
}

TEST_F(ScaledBrowser, ScaleNoZoomStepCancelsIsReportedWithTheZoomToSet) {
    AddBrowser(1.75);
    EXPECT_EQ(CyclesToFind(16), 0);
    EXPECT_EQ(screen.Zoom().CurrentState(), PageZoom::State::Unfixable);
    EXPECT_NEAR(screen.Zoom().ScaledPercent(), 175, 3);
    EXPECT_NEAR(screen.Zoom().NeededZoomPercent(), 57, 1);
    // Only the zoom reset was sent: the page is left at 100 %.
    EXPECT_EQ(kLadder[m_zoom], 1.0);
}

TEST_F(ScaledBrowser, FirefoxStepsBringTheGameToOneToOneAt125And200) {
    UseFirefox();
    for (const double device : {1.25, 2.0}) {
        SCOPED_TRACE(device);
        GameScreen::ResetProcessState();
        desktop.ClearInputLog();
        m_seen = 0;
        m_zoom = m_hundred;
        GameScreen fresh;
        const WindowHandle w = AddBrowser(device, m_hundred, "Firefox");
        bool found = false;
        for (int cycle = 0; cycle < 40 && !found; ++cycle) {
            found = fresh.LocateGameArea();
            desktop.Advance(500);
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(Drawn(), 1.0);
        EXPECT_EQ(m_ladder[static_cast<std::size_t>(m_zoom)], 1.0 / device);
        desktop.DestroyWindow(w);
    }
}

TEST_F(ScaledBrowser, ZoomStepsThatStraddleOneToOneAreGivenUpAfterOneStepBack) {
    UseFirefox();
    AddBrowser(1.5, m_hundred, "Firefox");
    bool sawOver = false;
    bool sawUnder = false;
    for (int cycle = 0; cycle < 40 && !screen.Zoom().StepsFailed(); ++cycle) {
        ASSERT_FALSE(screen.LocateGameArea());
        sawOver = sawOver || (Drawn() > 1.0 && Drawn() < 1.1);
        sawUnder = sawUnder || (Drawn() < 1.0 && Drawn() > 0.85);
        desktop.Advance(500);
    }
    EXPECT_TRUE(screen.Zoom().StepsFailed());
    EXPECT_TRUE(sawOver && sawUnder);
    // Three steps to 70 %, one to 60 %, and back to 100 %: no swinging to and fro.
    FollowKeys();
    EXPECT_EQ(zoomKeys, 4);
    EXPECT_EQ(m_zoom, m_hundred);
    for (int cycle = 0; cycle < 10; ++cycle) {
        EXPECT_FALSE(screen.LocateGameArea());
        desktop.Advance(500);
    }
    EXPECT_FALSE(screen.IsReady());
    EXPECT_EQ(zoomKeys, 4);
    EXPECT_EQ(screen.Zoom().ScaledPercent(), 150);
}

TEST_F(ScaledBrowser, GameBehindAnotherWindowIsBroughtToTheFrontForTheKeysAndGivesItBack) {
    const WindowHandle game = AddBrowser(1.5);
    const WindowHandle notes = AddWindow("Notes", "Gedit", {800, 0, 1200, 300});
    desktop.SetForegroundWindow(notes);
    ASSERT_GT(CyclesToFind(30), 0);
    EXPECT_EQ(desktop.ForegroundWindow(), notes);
    EXPECT_FALSE(desktop.InputLog().empty());
    for (const SimInputLogEntry& e : desktop.InputLog()) EXPECT_EQ(e.target, game);
}

}  // namespace
