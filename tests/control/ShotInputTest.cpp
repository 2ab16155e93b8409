/*
 * Tests the input helpers that turn clicks, pointer moves and Space presses into records sent
 * through the desktop's SendInput, by reading back the simulated desktop's input log with its
 * ticks and the cursor it leaves. MouseLog and KeyRecords filter that log. The first test makes
 * its own desktop for each screen size. The fixture tests run on the shared desktop and virtual
 * time, most opening the practice game, locating it and starting play before calling
 * GameScreen::PlayActions. std::srand is seeded by hand where a click's random hold must be known
 * in advance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "PlayFixture.h"
#include "engine/BoardState.h"
#include "screen/Input.h"

namespace {

using Kind = InputRecord::Type;

// One mouse record together with the tick it was logged at, so a whole sequence can be compared on
// flags, coordinates and timing at once.
struct LoggedMouse {
    uint32_t flags;
    int32_t dx, dy;
    uint32_t time;
};

// Keeps only mouse records, in logged order, so indices in the tests count mouse steps and ignore
// any key presses in between.
std::vector<LoggedMouse> MouseLog(const SimDesktop& desktop) {
    std::vector<LoggedMouse> out;
    for (const SimInputLogEntry& e : desktop.InputLog()) {
        if (e.record.type == Kind::Mouse) {
            out.push_back({e.record.mouse.flags, e.record.mouse.dx, e.record.mouse.dy, e.time});
        }
    }
    return out;
}

// Counts keyboard records: one Space press is logged as two (down and up), so a test expecting n
// presses expects 2n here.
int KeyRecords(const SimDesktop& desktop) {
    int n = 0;
    for (const SimInputLogEntry& e : desktop.InputLog()) {
        n += e.record.type == Kind::Keyboard ? 1 : 0;
    }
    return n;
}

// Compared with ==, so an absolute move must carry exactly these two flags and no button flag.
constexpr uint32_t kMoveAbsolute = InputFlags::kMouseMove | InputFlags::kMouseAbsolute;

}  // namespace

// Expected values follow Normalised, truncated: 65535 / 1919 * 960 ≈ 32784.6 gives 32784, and
// 65535 / 1079 * 540 ≈ 32797.9 gives 32797; the last pixel, 1023 of 1024, maps to exactly 65535.
TEST(MoveMouseAbsolute, NormalisesOverThePrimaryScreen) {
    struct Case {
        const char* name;
        Size screen;
        Point point;
        int32_t dx, dy;
    };
    const Case cases[] = {
        {"centre of a full-HD screen", {1920, 1080}, {960, 540}, 32784, 32797},
        {"bottom-right pixel", {1024, 768}, {1023, 767}, 65535, 65535},
        {"origin", {1024, 768}, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        // Normalisation depends on the primary screen's size, so each case builds its own desktop
        // with that size and makes it the current platform.
        SimDesktop desktop(c.screen);
        SetCurrentPlatform(&desktop);
        MoveMouseAbsolute(c.point.x, c.point.y);
        // A single record: the move alone, with no button press.
        ASSERT_EQ(desktop.InputLog().size(), 1u) << c.name;
        const MouseInput& m = desktop.InputLog()[0].record.mouse;
        EXPECT_EQ(m.flags, kMoveAbsolute) << c.name;
        EXPECT_EQ(m.dx, c.dx) << c.name;
        EXPECT_EQ(m.dy, c.dy) << c.name;
        // Besides the normalised record, the desktop's cursor must end on the pixel itself.
        EXPECT_EQ(desktop.CursorPos(), c.point) << c.name;
        // Cleared before the loop's desktop is destroyed, so the process-wide platform is not left
        // pointing at it.
        SetCurrentPlatform(nullptr);
    }
}

TEST_F(PlayTest, ClickFollowsSwappedButtonsExceptTheMiddleOne) {
    OpenGame();
    struct Case {
        const char* name;
        bool swapped;
        int button;
        uint32_t down, up;
    };
    const Case cases[] = {
        {"left", false, 0, InputFlags::kMouseLeftDown, InputFlags::kMouseLeftUp},
        {"primary when swapped", true, 0, InputFlags::kMouseRightDown, InputFlags::kMouseRightUp},
        {"secondary when swapped", true, 1, InputFlags::kMouseLeftDown, InputFlags::kMouseLeftUp},
        {"middle stays middle", true, 2, InputFlags::kMouseMiddleDown, InputFlags::kMouseMiddleUp},
    };
    for (const Case& c : cases) {
        desktop.ClearInputLog();
        desktop.SetButtonsSwapped(c.swapped);
        ASSERT_TRUE(ClickAt(game->Handle(), 20, 20, c.button, false, false, 0, 0)) << c.name;
        const std::vector<LoggedMouse> log = MouseLog(desktop);
        // A move to the point, then down and up; when swapped, button 0 goes out as right and 1 as
        // left, and the middle button is unchanged.
        ASSERT_EQ(log.size(), 3u) << c.name;
        EXPECT_EQ(log[1].flags, c.down) << c.name;
        EXPECT_EQ(log[2].flags, c.up) << c.name;
        // The hold between down and up stays within 8 to 15 ms, the range 8 + rand() % 8 gives in
        // OneShotIsPausedClickedRestoredAndParked.
        EXPECT_GE(log[2].time - log[1].time, 8u) << c.name;
        EXPECT_LE(log[2].time - log[1].time, 15u) << c.name;
    }
}

TEST_F(PlayTest, DoubleClickPressesTwiceTenMillisecondsApart) {
    OpenGame();
    // Only the sixth argument differs from the single clicks above.
    ASSERT_TRUE(ClickAt(game->Handle(), 20, 20, 0, false, true, 0, 0));
    const std::vector<LoggedMouse> log = MouseLog(desktop);
    // A move plus two down/up pairs; the second press comes 10 ms after the first release.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[3].flags, InputFlags::kMouseLeftDown);
    EXPECT_EQ(log[3].time - log[2].time, 10u);
}

TEST_F(PlayTest, ClickInAOnePixelRectangleHitsItsCorner) {
    OpenGame();
    // Right and bottom are one past left and top, so the only point inside is (100, 200), which is
    // then translated to screen coordinates.
    ASSERT_TRUE(ClickInRect(game->Handle(), 100, 200, 101, 201, 0, false, false, 0, 0));
    ASSERT_EQ(desktop.ClickPoints().size(), 1u);
    EXPECT_EQ(desktop.ClickPoints()[0], ScreenOf({100, 200}));
}

TEST_F(PlayTest, NothingIsSentForAnEmptyRectangleOrAVanishedWindow) {
    OpenGame();
    // Left equals right: zero width, so no point to click.
    EXPECT_FALSE(ClickInRect(game->Handle(), 0, 10, 0, 10, 0, true, false, 20, 0));
    // Left 50 lies right of right 40: an inverted rectangle is refused too.
    EXPECT_FALSE(ClickInRect(game->Handle(), 50, 10, 40, 30, 0, true, false, 20, 0));
    const WindowHandle gone = game->Handle();
    // Destroying the window leaves a handle that no longer names a window; every later call must
    // fail before logging anything.
    game.reset();
    EXPECT_FALSE(ClickAt(gone, 10, 10, 0, true, false, 100, 0));
    EXPECT_FALSE(ClickInRect(gone, 10, 10, 20, 20, 0, true, false, 100, 0));
    EXPECT_FALSE(MoveCursorTo(gone, 10, 10, true, 100));
    EXPECT_TRUE(desktop.InputLog().empty());
}

// The window passes the window test and closes just as its rectangle is read: window coordinates
// must not be taken for screen coordinates.
TEST_F(PlayTest, NothingIsSentWhenTheWindowVanishesAsItsRectangleIsRead) {
    using Send = std::function<bool(WindowHandle)>;
    const std::pair<const char*, Send> cases[] = {
        {"click", [](WindowHandle w) { return ClickAt(w, 10, 10, 0, true, false, 100, 0); }},
        {"click in a rectangle", [](WindowHandle w) { return ClickInRect(w, 10, 10, 20, 20, 0, true, false, 100, 0); }},
        {"pointer move", [](WindowHandle w) { return MoveCursorTo(w, 10, 10, true, 100); }},
    };
    for (const auto& [name, send] : cases) {
        SimWindowSpec spec;
        spec.title = "Vexlo - Chromium";
        spec.className = "Chromium";
        spec.rect = {100, 100, 700, 600};
        // A fresh window each case, since the hook destroys the previous one.
        const WindowHandle w = desktop.CreateWindow(spec);
        // Destroys the window at the moment its rectangle is asked for, so the window test has
        // already passed when the rectangle read fails.
        desktop.SetWindowRectHook([this, w](WindowHandle asked) {
            if (asked == w) {
                desktop.DestroyWindow(w);
            }
        });
        desktop.ClearInputLog();
        EXPECT_FALSE(send(w)) << name;
        EXPECT_FALSE(desktop.IsWindow(w)) << name;
        EXPECT_TRUE(desktop.InputLog().empty()) << name;
        // Cleared so the hook cannot act on windows of later cases.
        desktop.SetWindowRectHook({});
    }
}

// The clock moves exactly the 300 ms waited, and the actions due at 100 and 250 ms both run inside
// it, so the wait pumps timers rather than sleeping in one step.
TEST_F(PlayTest, WaitPumpingServicesTimersForTheWholeWait) {
    int ticks = 0;
    At(100, [&] { ++ticks; });
    At(250, [&] { ++ticks; });
    const uint64_t start = desktop.Now();
    WaitPumping(300);
    EXPECT_EQ(desktop.Now() - start, 300u);
    EXPECT_EQ(ticks, 2);
}

TEST_F(PlayTest, OneShotIsPausedClickedRestoredAndParked) {
    OpenGame();
    ASSERT_TRUE(Locate());
    StartPlaying();
    desktop.ClearInputLog();
    AutoPlayOn = true;
    const Point user{50, 60};
    desktop.SetCursorPos(user);
    const Point aim = FrameToWindow(practice::kLauncherX + 40, practice::kPlayfield.y1 + 60);
    // Draws the value the click will draw for its hold, then reseeds so the click gets the same
    // one.
    std::srand(7);
    const uint32_t hold = 8 + static_cast<uint32_t>(std::rand() % 8);
    std::srand(7);
    const uint32_t t0 = desktop.TickCount();

    EXPECT_TRUE(screen.PlayActions({aim.x, aim.y}));

    const Point aimScreen = ScreenOf(aim);
    const Point parkScreen = ScreenOf(ParkPoint);
    // Worked sequence: 602 ms pass before the aim move and press; the release follows after the
    // hold; 100 ms later the cursor goes back to the user's point and to ParkPoint, then after
    // another 100 ms back to the user's point. Coordinates are normalised over the fixture's 1920
    // x 1080 screen.
    const std::vector<LoggedMouse> expected = {
        {kMoveAbsolute, Normalised(aimScreen.x, 1920), Normalised(aimScreen.y, 1080), t0 + 602},
        {InputFlags::kMouseLeftDown, 0, 0, t0 + 602},
        {InputFlags::kMouseLeftUp, 0, 0, t0 + 602 + hold},
        {kMoveAbsolute, Normalised(user.x, 1920), Normalised(user.y, 1080), t0 + 702 + hold},
        {kMoveAbsolute, Normalised(parkScreen.x, 1920), Normalised(parkScreen.y, 1080), t0 + 702 + hold},
        {kMoveAbsolute, Normalised(user.x, 1920), Normalised(user.y, 1080), t0 + 802 + hold},
    };
    const std::vector<LoggedMouse> log = MouseLog(desktop);
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].flags, expected[i].flags) << i;
        EXPECT_EQ(log[i].dx, expected[i].dx) << i;
        EXPECT_EQ(log[i].dy, expected[i].dy) << i;
        EXPECT_EQ(log[i].time, expected[i].time) << i;
    }
    EXPECT_EQ(desktop.CursorPos(), user);
    EXPECT_EQ(Game().Shots(), 1);
}

TEST_F(PlayTest, AimAtTheLaunchPointPressesSpaceWithoutPause) {
    OpenGame();
    ASSERT_TRUE(Locate());
    StartPlaying();
    AutoPlayOn = true;
    // Aiming at the launch point itself.
    const BoardPoint launch = Board().launchPoints[0].Load();
    struct Case {
        const char* name;
        BoardPoint centre;
        int presses;
    };
    const Case cases[] = {
        {"current piece at the launch point", launch, 2},
        {"current piece not read", {-1, -1}, 1},
    };
    for (const Case& c : cases) {
        desktop.ClearInputLog();
        // Overwriting the read piece position picks the case: at the launch point gives two
        // presses, unread (-1, -1) gives one.
        Board().currentPiece.x = c.centre.x;
        Board().currentPiece.y = c.centre.y;
        const uint64_t t0 = desktop.Now();
        screen.PlayActions({launch.x, launch.y});
        EXPECT_EQ(KeyRecords(desktop), 2 * c.presses) << c.name;
        EXPECT_TRUE(MouseLog(desktop).empty()) << c.name;
        // Each press takes 50 ms and nothing else waits: no mouse records and no pause before
        // pressing.
        EXPECT_EQ(desktop.Now() - t0, 50u * static_cast<uint64_t>(c.presses)) << c.name;
        for (const SimInputLogEntry& e : desktop.InputLog()) {
            EXPECT_EQ(e.record.keyboard.virtualKey, VirtualKey::kSpace) << c.name;
        }
    }
}

TEST_F(PlayTest, PermissionDecidesWhatIsPlayed) {
    OpenGame();
    ASSERT_TRUE(Locate());
    SimWindowSpec other;
    other.title = "Notes";
    other.className = "Editor";
    other.rect = {0, 900, 300, 1080};
    struct Case {
        const char* name;
        bool gameInFront;
        bool singleShot;
        bool playAgain;
        std::vector<int32_t> list;
        bool sent;
    };
    const Case cases[] = {
        {"button press with the game behind", false, false, true, {0}, false},
        {"button press with the game in front", true, false, true, {0}, true},
        {"play again without play-again, auto-play", true, false, false, {3}, false},
        {"play again without play-again, play hint", true, true, false, {3}, true},
        {"play hint with the game behind", false, true, true, {0}, true},
        {"unset region", true, false, true, {7}, false},
        {"index out of range", true, false, true, {8}, false},
        {"negative index", true, false, true, {-1}, false},
    };
    for (const Case& c : cases) {
        // A new window each case; the game is behind it unless the case raises the game again.
        const WindowHandle front = desktop.CreateWindow(other);
        if (c.gameInFront) {
            desktop.SetForegroundWindow(game->Handle());
        }
        desktop.ClearInputLog();
        AutoPlayOn = true;
        SingleShot = c.singleShot;
        AlwaysPlayAgain = c.playAgain;
        // Index 0 is a button press, 3 play again; 7 is an unset region, and 8 and -1 lie outside
        // the list. Each case's name says whether anything may go out.
        screen.PlayActions(c.list);
        // Only whether anything was sent is checked, not what.
        EXPECT_EQ(!desktop.InputLog().empty(), c.sent) << c.name;
        desktop.DestroyWindow(front);
    }
}

TEST_F(PlayTest, NothingIsPlayedWhileTheUserHoldsTheButtonOrAutoPlayIsOff) {
    OpenGame();
    ASSERT_TRUE(Locate());
    AutoPlayOn = false;
    // Neither call may send: first because auto-play is off, then because the primary button is
    // held.
    screen.PlayActions({0});
    AutoPlayOn = true;
    desktop.HoldPrimaryButton(true);
    screen.PlayActions({0});
    EXPECT_TRUE(desktop.InputLog().empty());
}

TEST_F(PlayTest, SpaceGoesOnlyToTheGameInFront) {
    OpenGame();
    ASSERT_TRUE(Locate());
    SimWindowSpec other;
    other.title = "Notes";
    other.rect = {0, 900, 300, 1080};
    // Created last, this window is in front of the game.
    desktop.CreateWindow(other);
    const uint64_t t0 = desktop.Now();
    screen.PressSpace();
    EXPECT_TRUE(desktop.InputLog().empty());
    // Nothing is sent and no time passes, so PressSpace does not wait for the game to come to the
    // front.
    EXPECT_EQ(desktop.Now(), t0);
}
