/*
 * Checks how GameScreen finds the game area in a simulated browser window and keeps it. Tests
 * paint markers with the marker_art helpers and call LocateGameArea one cycle at a time. An
 * unlocked search covers one part of the window per call. An accepted marker publishes the
 * playfield, walls, launch points and marker regions. A locked search follows the marker in a
 * small window until the marker leaves it or the window is resized, minimised or destroyed.
 * ZoomReset tests check the key chord sent to browser windows, Discovery tests check which
 * top-level window is chosen and when it locks, and process-wide state is reset between cases.
 */
#include <functional>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "engine/BoardState.h"
#include "pixels/Capture.h"

namespace {

using namespace marker_art;

// Markers are drawn in window coordinates, so this 1200 x 900 area splits into quarters at x 600
// and y 450.
constexpr Rect kWindow{100, 60, 1300, 960};  // 1200 x 900

class GameArea : public GameScreenTest {
protected:
    // A browser window whose page is drawn by the given painter on a plain background.
    WindowHandle AddGameWindow(std::function<void(Bitmap&)> paint, Rect rect = kWindow,
                               const std::string& className = "Chromium") {
        // The title is fixed and only the class name and rectangle vary, so the ZoomReset cases
        // can tell windows apart by class name alone.
        SimWindowSpec spec;
        spec.title = "Vexlo - Chromium";
        spec.className = className;
        spec.rect = rect;
        spec.blankColour = 0x30343C;
        spec.pixels = std::move(paint);
        return desktop.CreateWindow(spec);
    }

    // Cycles until the area is found; the number of the finding call, 0 when none of them did.
    int CyclesToFind(int limit = 8) {
        // Every unsuccessful call must leave the anchor at (0, 0), so a search that has not
        // finished never publishes a point.
        for (int call = 1; call <= limit; ++call) {
            if (screen.LocateGameArea()) {
                return call;
            }
            EXPECT_EQ(screen.Anchor(), (Point{0, 0}));
        }
        return 0;
    }

    // The fixture's own reader, for tests with one window; cases needing a fresh search make a
    // local GameScreen after ResetProcessState.
    GameScreen screen;
};

TEST_F(GameArea, EachPartOfTheWindowIsSearchedInItsCycle) {
    const struct {
        const char* name;
        Point marker;
        int cycle;
    } cases[] = {
        {"top-left quarter", {300, 200}, 1},           {"top-right quarter", {900, 200}, 2},
        {"bottom-left quarter", {300, 700}, 3},        {"bottom-right quarter", {900, 700}, 4},
        {"across the vertical middle", {600, 200}, 5}, {"across the horizontal middle", {300, 450}, 6},
    };
    for (const auto& c : cases) {
        GameScreen::ResetProcessState();
        GameScreen fresh;
        const WindowHandle w = AddGameWindow([&](Bitmap& canvas) { DrawMarker(canvas, c.marker.x, c.marker.y); });
        int found = 0;
        // Counts calls until the first success: a marker inside a quarter is found on call 1 to 4
        // in quarter order, and markers lying across the vertical or horizontal middle only on
        // calls 5 and 6.
        for (int call = 1; call <= 8 && found == 0; ++call) {
            found = fresh.LocateGameArea() ? call : 0;
        }
        EXPECT_EQ(found, c.cycle) << c.name;
        EXPECT_EQ(fresh.Anchor(), c.marker) << c.name;
        EXPECT_EQ(fresh.GameWindow(), w) << c.name;
        desktop.DestroyWindow(w);
    }
}

TEST_F(GameArea, AcceptedMarkerPublishesTheGeometry) {
    AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 400, 500); });
    // A marker at (400, 500) lies in the bottom-left quarter of the 1200 x 900 window, so the
    // third call finds it.
    ASSERT_EQ(CyclesToFind(), 3);
    EXPECT_TRUE(AreaLocked);
    EXPECT_TRUE(screen.IsReady());
    // With the anchor at (400, 500), the playfield runs from (130, 51) to (449, 445); the walls
    // are its left and right edges, the bank limit its bottom edge, and every launch point is
    // (285, 481).
    EXPECT_EQ(PlayfieldRect, (RegionRect{130, 51, 449, 445}));
    EXPECT_EQ(ParkPoint, (Point{17, 420}));
    const BoardState& board = Board();
    EXPECT_EQ(board.leftWallX.load(), 130);
    EXPECT_EQ(board.rightWallX.load(), 449);
    EXPECT_EQ(board.bankLimitY.load(), 445);
    for (const AtomicPoint& p : board.launchPoints) {
        EXPECT_EQ(p.Load(), (BoardPoint{285, 481}));
    }
    EXPECT_EQ(screen.MarkerRegion(0), (RegionRect{468, 485, 665, 556}));
    EXPECT_EQ(screen.MarkerRegion(1), (RegionRect{953, 929, 992, 967}));
    EXPECT_EQ(screen.MarkerRegion(2), (RegionRect{237, 955, 371, 974}));
    EXPECT_EQ(screen.MarkerRegion(3), (RegionRect{236, 360, 524, 583}));
    EXPECT_EQ(screen.MarkerRegion(4), screen.MarkerRegion(2));
    EXPECT_EQ(screen.MarkerRegion(5), (RegionRect{377, 516, 396, 530}));
    EXPECT_EQ(screen.MarkerRegion(6), (RegionRect{48, 288, 114, 358}));
    EXPECT_EQ(screen.MarkerRegion(7), (RegionRect{0, 10, 0, 10}));
}

TEST_F(GameArea, LockedSearchFollowsTheMarkerAndLosesItWhenItGoes) {
    Point marker{900, 700};
    bool shown = true;
    AddGameWindow([&](Bitmap& canvas) {
        if (shown) {
            DrawMarker(canvas, marker.x, marker.y);
        }
    });
    // Bottom-right quarter, so the fourth call finds it.
    ASSERT_EQ(CyclesToFind(), 4);
    // A move of 15 right and 10 up stays within the locked search, which reports search region 7
    // and the new anchor.
    marker = {915, 690};
    EXPECT_TRUE(screen.LocateGameArea());
    EXPECT_EQ(GameAreaSearch.searchRegion, 7);
    EXPECT_EQ(screen.Anchor(), marker);
    // Beyond the 51 x 51 window around the last marker.
    marker = {950, 690};
    // 35 pixels right of the last marker at 915 is beyond the 25 on each side that the 51 x 51
    // window reaches, so the lock, anchor and readiness are all dropped.
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_FALSE(AreaLocked);
    EXPECT_EQ(screen.Anchor(), (Point{0, 0}));
    EXPECT_FALSE(screen.IsReady());
    // The search starts again from the top-left quarter.
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_EQ(GameAreaSearch.searchRegion, 1);
    shown = false;
    // With the marker hidden, twelve calls find nothing and each leaves the anchor at (0, 0).
    EXPECT_EQ(CyclesToFind(12), 0);
}

TEST_F(GameArea, OnePixelResizeClearsTheLock) {
    const WindowHandle w = AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 900, 700); });
    ASSERT_EQ(CyclesToFind(), 4);
    ASSERT_TRUE(screen.LocateGameArea());
    ASSERT_EQ(GameAreaSearch.searchRegion, 7);
    // Widening by one pixel is enough to drop the lock, and the next call restarts the unlocked
    // round at region 1.
    desktop.SetWindowRect(w, {kWindow.left, kWindow.top, kWindow.right + 1, kWindow.bottom});
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_EQ(GameAreaSearch.searchRegion, 1);
    EXPECT_FALSE(AreaLocked);
    // The unchanged marker is then found again by the unlocked search on its third call.
    EXPECT_EQ(CyclesToFind(), 3);
    // Moving without resizing keeps it.
    desktop.SetWindowRect(w, {kWindow.left + 5, kWindow.top, kWindow.right + 6, kWindow.bottom});
    EXPECT_TRUE(screen.LocateGameArea());
    EXPECT_EQ(GameAreaSearch.searchRegion, 7);
}

TEST_F(GameArea, LeftThirdIsDecidedByThePrimaryMarkerOnly) {
    const struct {
        const char* name;
        int mx;
        int id;
        bool leftThird;
    } cases[] = {
        {"primary at 300 of 1000", 300, 998, true},
        {"primary at 332 of 1000", 332, 998, true},
        {"primary at 333 of 1000", 333, 998, false},
        {"fallback at 300 of 1000", 300, 157, false},
    };
    // In a 1000-wide window the left third ends before x 333: 332 counts and 333 does not. A
    // fallback resource at 300 leaves the flag false, because only the primary marker, id 998 as
    // DrawMarker draws by default, decides it.
    for (const auto& c : cases) {
        GameScreen::ResetProcessState();
        GameScreen fresh;
        const WindowHandle w = AddGameWindow(
            [&](Bitmap& canvas) {
                if (c.id == 157) {
                    DrawResource(canvas, 157, c.mx, 200);
                } else {
                    DrawMarker(canvas, c.mx, 200, c.id);
                }
            },
            {0, 0, 1000, 800});
        ASSERT_TRUE(fresh.LocateGameArea()) << c.name;
        EXPECT_EQ(fresh.Anchor(), (Point{c.mx, 200})) << c.name;
        EXPECT_EQ(MarkerInLeftThird, c.leftThird) << c.name;
        desktop.DestroyWindow(w);
    }
}

TEST_F(GameArea, PrimaryHitNeedsItsPanelAndOrange) {
    const struct {
        const char* name;
        std::function<void(Bitmap&)> surroundings;
        bool accepted;
    } cases[] = {
        {"grey panel, orange below",
         [](Bitmap& c) {
             DrawPanel(c, 300, 200);
             DrawOrangeBelow(c, 300, 200);
         },
         true},
        {"black panel, orange above",
         [](Bitmap& c) {
             // A black panel with orange above is accepted as well as the grey panel with orange
             // below.
             DrawPanel(c, 300, 200, 0x000000);
             DrawOrangeAbove(c, 300, 200);
         },
         true},
        {"no panel", [](Bitmap& c) { DrawOrangeBelow(c, 300, 200); }, false},
        {"panel without orange", [](Bitmap& c) { DrawPanel(c, 300, 200); }, false},
        {"panel of 49 pixels",
         [](Bitmap& c) {
             // A run of 49 panel pixels, columns 335 to 383, is rejected; the next case's run of
             // 50 is accepted.
             FillBox(c, 335, 192, 335 + 48, 192, 0x212121);
             DrawOrangeBelow(c, 300, 200);
         },
         false},
        {"panel of 50 pixels",
         [](Bitmap& c) {
             FillBox(c, 335, 192, 335 + 49, 192, 0x222222);
             DrawOrangeBelow(c, 300, 200);
         },
         true},
        {"orange of 9 pixels",
         [](Bitmap& c) {
             DrawPanel(c, 300, 200);
             // Nine orange pixels, columns 320 to 328 on one row, are rejected; the next case's
             // ten, in another orange value, are accepted.
             FillBox(c, 320, 212, 328, 212, 0xFF9600);
         },
         false},
        {"orange of 10 pixels",
         [](Bitmap& c) {
             DrawPanel(c, 300, 200);
             FillBox(c, 320, 212, 329, 212, 0xF0A020);
         },
         true},
    };
    for (const auto& c : cases) {
        GameScreen::ResetProcessState();
        GameScreen fresh;
        const WindowHandle w = AddGameWindow([&](Bitmap& canvas) {
            DrawResource(canvas, 998, 300, 200);
            c.surroundings(canvas);
        });
        // ColourTolerance stays at 2 whether the hit is accepted or not.
        EXPECT_EQ(fresh.LocateGameArea(), c.accepted) << c.name;
        EXPECT_EQ(ColourTolerance, 2) << c.name;
        desktop.DestroyWindow(w);
    }
}

TEST_F(GameArea, RejectedPrimaryHitFallsBackToTheOtherMarkers) {
    // Each fallback resource id in turn is drawn away from a primary hit that has no panel; the
    // search rejects the primary and anchors on the fallback, which never sets the left-third
    // flag.
    for (const int fallback : {157, 183, 184}) {
        GameScreen::ResetProcessState();
        GameScreen fresh;
        const WindowHandle w = AddGameWindow([&](Bitmap& canvas) {
            DrawResource(canvas, 998, 300, 200);  // no panel beside it
            DrawResource(canvas, fallback, 450, 350);
        });
        ASSERT_TRUE(fresh.LocateGameArea()) << fallback;
        EXPECT_EQ(fresh.Anchor(), (Point{450, 350})) << fallback;
        EXPECT_FALSE(MarkerInLeftThird) << fallback;
        EXPECT_EQ(ColourTolerance, 2);
        desktop.DestroyWindow(w);
    }
}

TEST_F(GameArea, OneCapturePerCycleAndNothingWhileThePrimaryButtonIsHeld) {
    const WindowHandle w = AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    ASSERT_TRUE(screen.LocateGameArea());
    EXPECT_EQ(desktop.captures, 1);
    // Five seconds on and with the button held, a resize that would drop the lock is not acted on:
    // the lock stays, BuildSnapshot gives the all-dot text, and no capture or input happens.
    desktop.Advance(5000);
    desktop.HoldPrimaryButton(true);
    desktop.SetWindowRect(w, {0, 0, 900, 700});
    EXPECT_TRUE(screen.LocateGameArea());
    EXPECT_TRUE(AreaLocked);
    EXPECT_EQ(screen.BuildSnapshot(), "........");
    EXPECT_EQ(desktop.captures, 1);
    EXPECT_TRUE(desktop.InputLog().empty());
    desktop.HoldPrimaryButton(false);
    // Once released, the next call captures again.
    screen.LocateGameArea();
    EXPECT_EQ(desktop.captures, 2);
}

TEST_F(GameArea, HeldButtonBeforeAnyLockAnswersNotFound) {
    AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    // Held before any lock, the search answers not found without choosing a window or capturing.
    desktop.HoldPrimaryButton(true);
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_FALSE(screen.HasGameWindow());
    EXPECT_EQ(desktop.captures, 0);
}

class ZoomReset : public GameArea {
protected:
    // Drops each log entry's target and keeps its record, so sequences compare directly with
    // Chord.
    std::vector<InputRecord> KeysSent() const {
        std::vector<InputRecord> keys;
        for (const SimInputLogEntry& e : desktop.InputLog()) {
            keys.push_back(e.record);
        }
        return keys;
    }
    // Control down, 0 down, 0 up, Control up, in that order.
    static std::vector<InputRecord> Chord() {
        return {InputRecord::Key(VirtualKey::kControl), InputRecord::Key(VirtualKey::kDigit0),
                InputRecord::Key(VirtualKey::kDigit0, InputFlags::kKeyUp),
                InputRecord::Key(VirtualKey::kControl, InputFlags::kKeyUp)};
    }
};

TEST_F(ZoomReset, BrowserGetsCtrlZeroOnceAfterThreeSecondsInFront) {
    AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    screen.LocateGameArea();
    EXPECT_TRUE(ZoomResetPending);
    // At 2999 nothing is sent; at 3000 the four records go out, each in its own SendInput call,
    // and the pending flag clears.
    desktop.Advance(2999);
    screen.LocateGameArea();
    EXPECT_TRUE(KeysSent().empty());
    desktop.Advance(1);
    screen.LocateGameArea();
    EXPECT_FALSE(ZoomResetPending);
    EXPECT_EQ(KeysSent(), Chord());
    EXPECT_EQ(desktop.sendInputSizes, (std::vector<std::size_t>{1, 1, 1, 1}));
    // Ten seconds later no second chord follows for the same window.
    desktop.Advance(10000);
    screen.LocateGameArea();
    EXPECT_EQ(KeysSent().size(), 4u);
}

TEST_F(ZoomReset, GameBehindAnotherWindowIsBroughtToTheFrontForItAndGivesTheFrontBack) {
    const WindowHandle game = AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    const WindowHandle other = AddWindow("Notes", "Gedit", {1400, 0, 1800, 300});
    // The chord falls due while another window is in front; every record must target the game, and
    // the other window is in front again afterwards.
    desktop.SetForegroundWindow(other);
    screen.LocateGameArea();
    desktop.Advance(2999);
    screen.LocateGameArea();
    EXPECT_TRUE(KeysSent().empty());
    desktop.Advance(1);
    screen.LocateGameArea();
    EXPECT_FALSE(ZoomResetPending);
    EXPECT_EQ(KeysSent(), Chord());
    for (const SimInputLogEntry& e : desktop.InputLog()) {
        EXPECT_EQ(e.target, game);
    }
    EXPECT_EQ(desktop.ForegroundWindow(), other);
}

TEST_F(ZoomReset, OnlyBrowsersGetTheChordButEveryNewWindowClearsThePendingReset) {
    const struct {
        const char* className;
        bool chord;
    } cases[] = {
        {"Chrome_WidgetWin_1", true},      {"Google-chrome", true},   {"firefox-esr", true},
        {"ApplicationFrameWindow", false}, {"Gnome-terminal", false},
    };
    // Browser-like class names get the chord and the others do not, but every case clears the
    // pending reset after three seconds.
    for (const auto& c : cases) {
        GameScreen::ResetProcessState();
        desktop.ClearInputLog();
        GameScreen fresh;
        const WindowHandle w =
            AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); }, kWindow, c.className);
        fresh.LocateGameArea();
        desktop.Advance(3000);
        fresh.LocateGameArea();
        EXPECT_FALSE(ZoomResetPending) << c.className;
        EXPECT_EQ(KeysSent(), c.chord ? Chord() : std::vector<InputRecord>{}) << c.className;
        desktop.DestroyWindow(w);
    }
}

TEST_F(ZoomReset, EdgeFrameWithAnEdgeChildIsABrowser) {
    const WindowHandle frame =
        AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); }, kWindow, "ApplicationFrameWindow");
    // A child with a browser title makes a frame class that gets no chord on its own count as a
    // browser.
    SimWindowSpec child;
    child.parent = frame;
    child.title = "Vexlo - Microsoft Edge";
    child.rect = {kWindow.left, kWindow.top, kWindow.left + 10, kWindow.top + 10};
    desktop.CreateWindow(child);
    screen.LocateGameArea();
    desktop.Advance(3000);
    screen.LocateGameArea();
    EXPECT_EQ(KeysSent(), Chord());
}

TEST_F(ZoomReset, NewWindowIsResetAgainButNotTheSameWindowAfterALostLock) {
    const WindowHandle first = AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    screen.LocateGameArea();
    desktop.Advance(3000);
    screen.LocateGameArea();
    ASSERT_EQ(KeysSent().size(), 4u);
    // Minimising loses the lock; restoring the same window and waiting three seconds sends nothing
    // new, so a window is not reset twice.
    desktop.SetMinimized(first, true);
    EXPECT_FALSE(screen.LocateGameArea());
    desktop.SetMinimized(first, false);
    desktop.SetForegroundWindow(first);
    screen.LocateGameArea();
    desktop.Advance(3000);
    screen.LocateGameArea();
    EXPECT_EQ(KeysSent().size(), 4u);

    // A second game window, with the first minimised, is new: two calls find and lock it, and
    // after three seconds its own chord brings the log to eight records.
    AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    desktop.SetMinimized(first, true);
    screen.LocateGameArea();
    screen.LocateGameArea();
    desktop.Advance(3000);
    screen.LocateGameArea();
    EXPECT_EQ(KeysSent().size(), 8u);
}

class Discovery : public GameArea {};

TEST_F(Discovery, OwnWindowIsNeverChosen) {
    const WindowHandle own = AddWindow("Wenzo", "wenzo", {0, 0, 1200, 900});
    // Marked as the program's own main window, it is excluded even when it is the only window and
    // even when raised above the game.
    MainWindowHandle = own;
    EXPECT_FALSE(screen.FindGameWindow());
    EXPECT_FALSE(screen.LocateGameArea());
    const WindowHandle game = AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    desktop.Raise(own);
    EXPECT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.GameWindow(), game);
}

TEST_F(Discovery, FoundWindowIsLockedWhenTheAnchorIsSeenInIt) {
    const WindowHandle game = AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    ASSERT_TRUE(screen.LocateGameArea());
    // Finding the area does not lock the window yet; the next successful call, which sees the
    // anchor again, records it as locked.
    EXPECT_EQ(GameAreaSearch.lockedGameWindow, 0u);
    ASSERT_TRUE(screen.LocateGameArea());
    EXPECT_EQ(GameAreaSearch.lockedGameWindow, game);

    // A large window over the game does not take its place while it is locked.
    const WindowHandle cover = AddWindow("Editor", "Gedit", kWindow);
    EXPECT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.GameWindow(), game);

    // Minimising the game drops the lock; the next search starts from the topmost window.
    desktop.SetMinimized(game, true);
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_EQ(GameAreaSearch.lockedGameWindow, 0u);
    EXPECT_FALSE(screen.IsReady());
    // With no lock, the topmost candidate is chosen, here the covering window, even though no
    // marker is in it.
    EXPECT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.GameWindow(), cover);
}

TEST_F(Discovery, CoveredAnchorAtConfirmationLocksNothing) {
    const WindowHandle game = AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    ASSERT_TRUE(screen.LocateGameArea());
    // A small window (no candidate itself) over the anchor's screen point.
    const Point anchor = WindowToScreen(game, {300, 200}).value();
    AddWindow("Chat", "Pidgin", {anchor.x - 50, anchor.y - 50, anchor.x + 250, anchor.y + 250});
    // The anchor point is covered when the window would be confirmed, so discovery fails, no
    // window is held, nothing locks, and the next search fails with the anchor cleared.
    EXPECT_FALSE(screen.FindGameWindow());
    EXPECT_FALSE(screen.HasGameWindow());
    EXPECT_EQ(GameAreaSearch.lockedGameWindow, 0u);
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_EQ(screen.Anchor(), (Point{0, 0}));
}

TEST_F(Discovery, NoWindowClearsTheAnchor) {
    const WindowHandle game = AddGameWindow([](Bitmap& canvas) { DrawMarker(canvas, 300, 200); });
    ASSERT_TRUE(screen.LocateGameArea());
    ASSERT_TRUE(screen.LocateGameArea());
    // Destroying the locked window makes the next call fail, drop the lock and clear the anchor,
    // after which a snapshot gives the all-dot text.
    desktop.DestroyWindow(game);
    EXPECT_FALSE(screen.LocateGameArea());
    EXPECT_FALSE(AreaLocked);
    EXPECT_EQ(screen.Anchor(), (Point{0, 0}));
    EXPECT_EQ(screen.BuildSnapshot(), "........");
}

}  // namespace
