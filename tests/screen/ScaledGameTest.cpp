#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "engine/BoardState.h"
#include "platform/TimerHost.h"
#include "engine/SnapshotText.h"
#include "screen/PlayFlags.h"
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

TEST_F(ScaledBrowser, StepsThatStraddleOneToOneWithNoLatticeToReadAreGivenUp) {
    // Firefox at 155 %: a device pixel of 39 app units, 56 at 70 % (107.1 %), 65 at 60 % (92.3 %).
    // Above 1:1 the rows doubled are no lattice of 57 to 59 app units, where reading through one was
    // shown exact: the fit is refused and the page goes back to 100 %.
    UseFirefox();
    AddBrowser(1.55, m_hundred, "Firefox");
    bool sawOver = false;
    bool sawUnder = false;
    for (int cycle = 0; cycle < 40 && !screen.Zoom().StepsFailed(); ++cycle) {
        ASSERT_FALSE(screen.LocateGameArea());
        sawOver = sawOver || (Drawn() > 1.0 && Drawn() < 1.1);
        sawUnder = sawUnder || (Drawn() < 1.0 && Drawn() > 0.85);
        desktop.Advance(500);
    }
    EXPECT_TRUE(screen.Zoom().StepsFailed());
    EXPECT_FALSE(screen.ReadsThroughLattice());
    EXPECT_TRUE(sawOver && sawUnder);
    // Three steps to 70 %, one to 60 %, one back to 70 % to fit there, and back to 100 %: no
    // swinging to and fro.
    FollowKeys();
    EXPECT_EQ(zoomKeys, 5);
    EXPECT_EQ(m_zoom, m_hundred);
    for (int cycle = 0; cycle < 10; ++cycle) {
        EXPECT_FALSE(screen.LocateGameArea());
        desktop.Advance(500);
    }
    EXPECT_FALSE(screen.IsReady());
    EXPECT_EQ(zoomKeys, 5);
    EXPECT_EQ(screen.Zoom().ScaledPercent(), 150);
}

// Firefox ESR at 150 % with the whole game in its window, drawn as Firefox draws it: a device pixel
// of round(40 / zoom) app units, the canvas snapped to whole device pixels (its 1000 x 950 pixels
// on round(size * 60 / units) of them) and filled nearest neighbour. A click on a device pixel
// reaches the game at the game pixel that device pixel shows.
class FirefoxGame : public ScaledBrowser {
protected:
    // Waits between the actions of a play pump nothing here.
    class IdleTimers : public TimerHost {
    public:
        void SetHandler(Handler) override {}
        void SetTimer(int, uint32_t) override {}
        void KillTimer(int) override {}
        bool IsArmed(int) const override { return false; }
        void PumpMessages() override {}
    };

    static constexpr Rect kGameWindow{0, 0, 1200, 1100};
    static constexpr Point kCanvasCss{40, 30};  // the canvas's place on the page, in page pixels

    FirefoxGame() {
        SetCurrentTimerHost(&timers);
        UseFirefox();
        m_deviceScale = 1.5;
        SimWindowSpec spec;
        spec.title = "Vexlo - Mozilla Firefox";
        spec.className = "firefox-esr";
        spec.rect = kGameWindow;
        spec.blankColour = kPage;
        spec.pixels = [this](Bitmap& canvas) {
            FollowKeys();
            Draw(canvas);
        };
        m_game = desktop.CreateWindow(spec);
        desktop.SetInputListener(m_game, [this](const SimInputEvent& e) {
            if (e.kind != SimInputEvent::Kind::ButtonDown) return;
            const std::optional<Point> at = GamePixel(e.window);
            if (!at) return;
            clicks.push_back(*at);
            game.Click(at->x, at->y);
        });
    }

    int Units() const {
        return static_cast<int>(std::lround(std::lround(60.0 / m_deviceScale) / m_ladder[static_cast<std::size_t>(m_zoom)]));
    }
    Rect Canvas() const {
        const int u = Units();
        const int left = static_cast<int>(std::lround(kCanvasCss.x * 60.0 / u));
        const int top = static_cast<int>(std::lround(kCanvasCss.y * 60.0 / u));
        return {left, top, left + static_cast<int>(std::lround(practice::kFrameWidth * 60.0 / u)),
                top + static_cast<int>(std::lround(practice::kFrameHeight * 60.0 / u))};
    }
    // The game pixel a window pixel shows; none off the canvas.
    std::optional<Point> GamePixel(Point window) const {
        const Rect c = Canvas();
        if (!c.Contains(window)) return std::nullopt;
        return Point{static_cast<int>((2 * (window.x - c.left) + 1) * practice::kFrameWidth / (2 * c.Width())),
                     static_cast<int>((2 * (window.y - c.top) + 1) * practice::kFrameHeight / (2 * c.Height()))};
    }
    void Draw(Bitmap& canvas) {
        const std::vector<uint32_t> frame = practice::PracticeRenderer::RenderFrame(game);
        canvas.Fill(kPage);
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                if (const std::optional<Point> at = GamePixel({x, y})) {
                    canvas.SetPixel(x, y, frame[static_cast<std::size_t>(at->y * practice::kFrameWidth + at->x)]);
                }
            }
        }
    }

    ~FirefoxGame() override {
        AutoPlayOn = false;
        SingleShot = false;
        SetCurrentTimerHost(nullptr);
    }

    static constexpr uint32_t kPage = 0x10121C;
    IdleTimers timers;
    practice::PracticeGame game;
    std::vector<Point> clicks;  // game pixels the clicks reached
};

TEST_F(FirefoxGame, ReadThroughTheLatticeOfItsDoubledRowsAndColumnsAndClickedWhereItShows) {
    int cycles = 0;
    while (cycles < 60 && !screen.LocateGameArea()) {
        desktop.Advance(500);
        ++cycles;
    }
    ASSERT_TRUE(screen.IsReady()) << "zoom " << m_ladder[static_cast<std::size_t>(m_zoom)];
    EXPECT_TRUE(screen.ReadsThroughLattice());
    // Left at 70 %, where the game shows at 60/57, not at 100 %.
    EXPECT_EQ(Units(), 57);
    EXPECT_EQ(screen.Zoom().CurrentState(), PageZoom::State::Resampling);
    // The anchor read is the game's, and goes back to a window pixel showing it.
    EXPECT_EQ(GamePixel(screen.ToWindow(screen.Anchor())),
              std::optional<Point>(Point{practice::kAnchorX, practice::kAnchorY}));
    const Point origin{screen.Anchor().x - practice::kAnchorX, screen.Anchor().y - practice::kAnchorY};

    // The start screen reads as at 1:1, and its button is clicked where it shows.
    std::string text = screen.BuildSnapshot();
    ASSERT_TRUE(HasMarker(text, SideButton)) << text;
    EXPECT_FALSE(HasMarker(text, InPlay)) << text;
    AutoPlayOn = true;
    SingleShot = true;
    screen.PlayActions({SideButton});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(practice::AnchorRect(GameLayout::kSideButtonRegion).Contains(clicks[0].x, clicks[0].y));
    ASSERT_EQ(game.GetScreen(), practice::Screen::Play);

    // The board reads piece for piece as the game holds it.
    desktop.Advance(500);
    text = screen.BuildSnapshot();
    ASSERT_TRUE(HasMarker(text, InPlay)) << text;
    ASSERT_FALSE(Board().pieces.empty());
    EXPECT_EQ(static_cast<int>(Board().pieces.size()), game.PieceCount());
    for (const Ball& piece : Board().pieces) {
        const int row = (piece.y - origin.y - (practice::kAnchorY + GameLayout::kFirstCell.dy)) / GameLayout::kRowPitch;
        const int shift = ((row % 2) == 1) != game.EvenRowsShifted() ? GameLayout::kRowShift : 0;
        const int column =
            (piece.x - origin.x - (practice::kAnchorX + GameLayout::kFirstCell.dx) - shift) / GameLayout::kColumnPitch;
        EXPECT_EQ(piece.kind, game.Kind(row, column)) << row << "," << column;
    }
    EXPECT_EQ(Board().currentPiece.kind, game.LauncherKind());

    // A shot goes to the game pixel aimed at.
    const Point aim{origin.x + practice::kAnchorX - 120, origin.y + practice::kAnchorY - 300};
    clicks.clear();
    screen.PlayActions({aim.x, aim.y});
    AutoPlayOn = false;
    SingleShot = false;
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (Point{practice::kAnchorX - 120, practice::kAnchorY - 300}));
    EXPECT_EQ(game.Shots(), 1);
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
