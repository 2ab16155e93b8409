/*
 * Checks GameScreen's reading of the practice game against the game's own state, on a simulated
 * desktop window. Each test puts a PracticeWindow on the fixture's counting desktop and moves the
 * game between screens with clicks made by NextScreen and Drive. It runs BuildSnapshot cycles
 * through Settle until the area is located. It then compares the eight-character text, the pieces
 * and launcher in Board(), and the marker regions and pictures with what the game holds. Capture
 * counts on the desktop confirm how many captures a cycle takes.
 */
#include <string>
#include <tuple>
#include <vector>

#include "GameScreenFixture.h"
#include "PracticeLayout.h"
#include "PracticeRenderer.h"
#include "PracticeWindow.h"
#include "engine/BoardState.h"
#include "engine/SnapshotText.h"
#include "pixels/Capture.h"

namespace {

using practice::Screen;

// The practice game in its browser-like window, read as the program reads it.
class BoardReading : public GameScreenTest {
protected:
    // Builds until the game area is found (at most a full round of search regions); the last text.
    std::string Settle(GameScreen& screen) {
        std::string text;
        // The text is returned whether or not the area was found, so callers compare it with an
        // expected text rather than checking IsReady themselves.
        for (int cycle = 0; cycle < 8; ++cycle) {
            text = screen.BuildSnapshot();
            if (screen.IsReady()) {
                break;
            }
        }
        return text;
    }

    // Turns a game-frame point into a screen point: window rectangle origin plus game origin plus
    // the frame offset, e.g. left 100, origin x 50 and frameX 10 give screen x 160. Press and
    // release go out as two SendInput calls of one record each.
    void ClickFrame(const PracticeWindow& w, int frameX, int frameY) {
        Rect r;
        desktop.WindowRect(w.Handle(), r);
        const Point o = w.GameOrigin();
        desktop.SetCursorPos({r.left + o.x + frameX, r.top + o.y + frameY});
        desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseLeftDown)});
        desktop.SendInput({InputRecord::Mouse(InputFlags::kMouseLeftUp)});
    }

    // Plays the game on to its next screen as a player would: the side button, shots until the round
    // is over, the play-again button.
    void NextScreen(PracticeWindow& w) {
        using namespace practice;
        // Each call makes at most one transition; Bonus has no action, so Drive cannot move the
        // game on from it.
        switch (w.Game().GetScreen()) {
            case Screen::Start:
                ClickFrame(w, kSideButtonRegion.x1 + 4, kSideButtonRegion.y1 + 4);
                break;
            case Screen::Play:
                // Fires at the top of the playfield from the launcher column, advancing the
                // simulated clock by 1000 between shots; the 300-shot cap ends the loop even if
                // the round never leaves Play.
                for (int shot = 0; shot < 300 && w.Game().GetScreen() == Screen::Play; ++shot) {
                    ClickFrame(w, kLauncherX, kPlayfield.y1);
                    desktop.Advance(1000);
                }
                break;
            case Screen::RoundOver:
                ClickFrame(w, kPlayAgainButton.x1 + 8, kPlayAgainButton.y1 + 8);
                break;
            case Screen::Bonus:
                break;
        }
    }

    // Stops as soon as the wanted screen shows and gives up silently after three steps, so tests
    // that depend on the screen assert it afterwards.
    void Drive(PracticeWindow& w, Screen wanted) {
        for (int step = 0; step < 3 && w.Game().GetScreen() != wanted; ++step) {
            NextScreen(w);
        }
    }

    // A full board whose ceiling comes down at every shot: the round is over in a few shots.
    static practice::GameOptions QuickRound() {
        practice::GameOptions options;
        options.startRows = 9;
        options.shotsPerDrop = 1;
        return options;
    }

    using Piece = std::tuple<int, int, int>;

    // The game's own board, as the pieces the reader should produce (row by row, left to right).
    static std::vector<Piece> GamePieces(const PracticeWindow& w) {
        const practice::PracticeGame& game = w.Game();
        const Point o = w.GameOrigin();
        std::vector<Piece> out;
        // Rows outer and columns inner give the reader's row-by-row order, and kind 0 marks an
        // empty cell. Centres use the game's cell geometry for its current row shift and are
        // offset by the game origin, so they are in window coordinates like the reader's.
        for (int i = 0; i < practice::kRows; ++i) {
            for (int j = 0; j < practice::kColumns; ++j) {
                if (game.Kind(i, j) != 0) {
                    out.emplace_back(o.x + practice::CellCentreX(i, j, game.EvenRowsShifted()),
                                     o.y + practice::CellCentreY(i), game.Kind(i, j));
                }
            }
        }
        return out;
    }

    // Every read piece must also carry flag 0, and the tuples compare element by element with
    // GamePieces.
    static std::vector<Piece> ReadPieces() {
        std::vector<Piece> out;
        for (const Ball& b : Board().pieces) {
            EXPECT_EQ(b.flag, 0);
            out.emplace_back(b.x, b.y, b.kind);
        }
        return out;
    }
};

TEST_F(BoardReading, PiecesAndLauncherEqualTheGamesOwnBoard) {
    bool sawShifted[2] = {false, false};
    // Four seeds vary kinds and starting rows: seed 1 gives 3 + 5 = 8 kinds and 5 rows, seed 2
    // gives 7 and 6, seed 3 gives 6 and 7, and seed 4 gives 5 and 8.
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        practice::GameOptions options;
        options.seed = seed;
        options.kinds = 3 + static_cast<int>(seed * 5 % 6);
        options.startRows = 4 + static_cast<int>(seed % 5);
        options.shotsPerDrop = 2;
        PracticeWindow w(desktop, options);
        // The process-wide state is reset before each new reader, so every seed's search starts
        // from nothing.
        GameScreen::ResetProcessState();
        GameScreen screen;
        Drive(w, Screen::Play);
        for (int shot = 0; shot < 6 && w.Game().GetScreen() == Screen::Play; ++shot) {
            const std::string text = Settle(screen);
            ASSERT_EQ(text, "......X.") << "seed " << seed << " shot " << shot;
            EXPECT_EQ(ReadPieces(), GamePieces(w)) << "seed " << seed << " shot " << shot;
            const Point a = w.AnchorInWindow();
            EXPECT_EQ(Board().currentPiece.kind, w.Game().LauncherKind()) << "seed " << seed << " shot " << shot;
            // The launcher centre is expected at a fixed offset of (-115, -19) from the anchor the
            // window reports.
            EXPECT_EQ(Board().currentPiece.Centre(), (BoardPoint{a.x - 115, a.y - 19}));
            // Records which row shift was read; both must have been seen across all seeds and
            // shots for the final checks to pass.
            sawShifted[w.Game().EvenRowsShifted() ? 1 : 0] = true;
            // Shot n clicks 30 + (47n mod 260) pixels into the playfield, so shots 0 to 5 aim at
            // 30, 77, 124, 171, 218 and 265.
            ClickFrame(w, practice::kPlayfield.x1 + 30 + (shot * 47) % 260, practice::kPlayfield.y1 + 150);
            desktop.Advance(2000);
        }
    }
    EXPECT_TRUE(sawShifted[0]);
    EXPECT_TRUE(sawShifted[1]);
}

TEST_F(BoardReading, EachScreenGivesItsSnapshotText) {
    const struct {
        Screen screen;
        const char* text;
    } screens[] = {
        {Screen::Start, "X......."},
        {Screen::Play, "......X."},
        {Screen::RoundOver, "...X...."},
        {Screen::Bonus, ".X......"},
    };
    // Both skins must give the same texts, the window's anchor, a tolerance of 2 and no left-third
    // flag.
    for (const practice::Skin skin : {practice::Skin::Marker, practice::Skin::Fallback}) {
        practice::GameOptions options = QuickRound();
        options.skin = skin;
        PracticeWindow w(desktop, options);
        GameScreen::ResetProcessState();
        GameScreen screen;
        // The search settles on the start screen first, so each later single BuildSnapshot reads
        // an area that is already located.
        ASSERT_EQ(Settle(screen), "X.......");
        for (const auto& c : screens) {
            Drive(w, c.screen);
            const std::string name =
                std::string(skin == practice::Skin::Marker ? "marker" : "other") + " skin, " + c.text;
            ASSERT_EQ(w.Game().GetScreen(), c.screen) << name;
            EXPECT_EQ(screen.BuildSnapshot(), c.text) << name;
            // The anchor stays on the window's anchor on every screen, RoundOver included, because
            // the lock taken on Start is kept; a search that begins on RoundOver settles
            // elsewhere, as a later test shows.
            EXPECT_EQ(screen.Anchor(), w.AnchorInWindow()) << name;
            EXPECT_FALSE(MarkerInLeftThird) << name;
            EXPECT_EQ(ColourTolerance, 2) << name;
        }
    }
}

TEST_F(BoardReading, RoundOverNarrowsRegionThreeAroundTheBar) {
    PracticeWindow w(desktop, QuickRound());
    GameScreen screen;
    Settle(screen);
    Drive(w, Screen::RoundOver);
    ASSERT_EQ(screen.BuildSnapshot(), "...X....");
    const Point a = w.AnchorInWindow();
    // The bar lies at (-150, -96) from the anchor. The narrowed region runs 5 pixels left to 78
    // right and 9 above to 11 below it, so it is 84 pixels wide with both bounds inclusive.
    const int fx = a.x - 150;
    const int fy = a.y - 96;
    const RegionRect narrowed{fx - 5, fy - 9, fx + 78, fy + 11};
    EXPECT_EQ(screen.MarkerRegion(RoundOver), narrowed);
    // The next cycle searches the whole region again and narrows it the same way.
    EXPECT_EQ(screen.BuildSnapshot(), "...X....");
    EXPECT_EQ(screen.MarkerRegion(RoundOver), narrowed);
    // Its picture is taken after the narrowing.
    EXPECT_EQ(MarkerPictures[RoundOver]->Width(), 84);
}

TEST_F(BoardReading, FreshSearchOnTheRoundOverScreenSettlesOnTheBar) {
    // The bar is also a fallback marker and lies in the first quarter searched, so a search that
    // starts on this screen takes it as the anchor; the bar's region still reads it, and pressing
    // region 3 still hits the play-again button.
    PracticeWindow w(desktop, QuickRound());
    Drive(w, Screen::RoundOver);
    GameScreen screen;
    EXPECT_EQ(Settle(screen), "...X....");
    const Point a = w.AnchorInWindow();
    // The anchor found here is the bar's own position, the same point the previous test's narrowed
    // region is built around.
    EXPECT_EQ(screen.Anchor(), (Point{a.x - 150, a.y - 96}));
    const RegionRect r = screen.MarkerRegion(RoundOver);
    // The centre of region 3, by integer division and moved into game-frame coordinates by
    // removing the game origin, must still fall on the play-again button.
    const Point press{(r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2};
    const Point origin = w.GameOrigin();
    EXPECT_TRUE(practice::kPlayAgainButton.Contains(press.x - origin.x, press.y - origin.y));
}

TEST_F(BoardReading, OneCapturePerCycleAndTheBoardPictureOfThePlayfield) {
    PracticeWindow w(desktop);
    Drive(w, Screen::Play);
    GameScreen screen;
    Settle(screen);
    ASSERT_TRUE(screen.IsReady());
    // Counters are read after settling, so only the next cycle is measured, which must add exactly
    // one capture and one board picture.
    const int before = desktop.captures;
    const uint32_t pictures = screen.BoardPictureCount();
    EXPECT_EQ(screen.BuildSnapshot(), "......X.");
    EXPECT_EQ(desktop.captures, before + 1);
    EXPECT_EQ(screen.BoardPictureCount(), pictures + 1);
    ASSERT_NE(screen.BoardPicture(), nullptr);
    const Bitmap window = desktop.RenderWindow(w.Handle());
    // An inclusive crop of a fresh render at PlayfieldRect, which must match the reader's 320 x
    // 395 picture.
    const BitmapPtr expected =
        CropBitmap(&window, PlayfieldRect.x1, PlayfieldRect.y1, PlayfieldRect.x2, PlayfieldRect.y2);
    ASSERT_EQ(screen.BoardPicture()->Width(), 320);
    ASSERT_EQ(screen.BoardPicture()->Height(), 395);
    // Samples every seventh row and fifth column and masks off the top byte, so only the colour
    // channels are compared.
    for (int y = 0; y < 395; y += 7) {
        for (int x = 0; x < 320; x += 5) {
            ASSERT_EQ(screen.BoardPicture()->ColourAt(x, y) & 0xFFFFFF, expected->ColourAt(x, y) & 0xFFFFFF);
        }
    }
}

// Around a known game area only the game's part of the window is captured; the reads of a cycle
// all fall inside it, and a read beyond it is taken from the screen on its own.
TEST_F(BoardReading, AroundAKnownAreaOnlyItsPartIsCapturedAndReadsBeyondItAreTakenLive) {
    PracticeWindow w(desktop);
    Drive(w, Screen::Play);
    GameScreen screen;
    Settle(screen);
    ASSERT_TRUE(screen.IsReady());
    // One locked cycle must take exactly one capture and still read every piece, so all its reads
    // fall inside that partial capture.
    const int before = desktop.captures;
    EXPECT_EQ(screen.BuildSnapshot(), "......X.");
    EXPECT_EQ(desktop.captures, before + 1);
    EXPECT_EQ(ReadPieces(), GamePieces(w));
    Rect r;
    ASSERT_TRUE(desktop.WindowRect(w.Handle(), r));
    ASSERT_TRUE(WindowSnapshotPartial);
    ASSERT_NE(WindowSnapshot, nullptr);
    // The game's part of a 1400 x 1040 window: about 1010 x 970 pixels.
    EXPECT_LT(WindowSnapshot->Width(), r.Width() * 3 / 4);
    EXPECT_LE(WindowSnapshot->Height(), r.Height());

    const Bitmap window = desktop.RenderWindow(w.Handle());
    // The window's top-left 40 x 30 corner lies outside the game's part, so reading it takes a
    // second capture rather than using WindowSnapshot; its pixels must match a render of the same
    // corner.
    const BitmapPtr corner = CaptureRect(w.Handle(), 0, 0, 39, 29);
    EXPECT_EQ(desktop.captures, before + 2);
    ASSERT_NE(corner, nullptr);
    const BitmapPtr expected = CropBitmap(&window, 0, 0, 39, 29);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            ASSERT_EQ(corner->ColourAt(x, y) & 0xFFFFFF, expected->ColourAt(x, y) & 0xFFFFFF) << x << "," << y;
        }
    }
}

TEST_F(BoardReading, PiecesStayWhileASearchRunsOrAButtonCoversTheBoard) {
    PracticeWindow w(desktop);
    GameScreen screen;
    // A placeholder piece that a real read replaces; while it stays, no pieces have been read.
    Board().pieces = {Ball(1, 2, 3)};
    EXPECT_EQ(Settle(screen), "X.......");
    EXPECT_EQ(ReadPieces(), (std::vector<Piece>{{1, 2, 3}}));
    // No board picture is taken on the start screen.
    EXPECT_EQ(screen.BoardPicture(), nullptr);

    Drive(w, Screen::Play);
    // With the solver marked as thinking, the cycle still gives the text, but ReadPieces reports
    // false and the placeholder and empty picture remain.
    Solver().Thinking = true;
    EXPECT_EQ(screen.BuildSnapshot(), "......X.");
    EXPECT_EQ(ReadPieces(), (std::vector<Piece>{{1, 2, 3}}));
    EXPECT_FALSE(screen.ReadPieces());
    EXPECT_EQ(screen.BoardPicture(), nullptr);

    // Once the solver stops, the next cycle reads the real board.
    Solver().Thinking = false;
    EXPECT_EQ(screen.BuildSnapshot(), "......X.");
    EXPECT_EQ(ReadPieces(), GamePieces(w));
}

TEST_F(BoardReading, MarkerPicturesAreTakenOnceWhenFirstSeen) {
    PracticeWindow w(desktop);
    GameScreen screen;
    Settle(screen);
    ASSERT_NE(MarkerPictures[SideButton], nullptr);
    // The pointer is kept to show the picture is not replaced when the start screen is seen again.
    const Bitmap* first = MarkerPictures[SideButton].get();
    EXPECT_EQ(MarkerPictures[InPlay], nullptr);
    const RegionRect r0 = screen.MarkerRegion(SideButton);
    // The picture has exactly its region's size, both bounds inclusive.
    EXPECT_EQ(first->Width(), r0.x2 - r0.x1 + 1);
    EXPECT_EQ(first->Height(), r0.y2 - r0.y1 + 1);

    Drive(w, Screen::Play);
    screen.BuildSnapshot();
    ASSERT_NE(MarkerPictures[InPlay], nullptr);
    Drive(w, Screen::Start);
    screen.BuildSnapshot();
    EXPECT_EQ(MarkerPictures[SideButton].get(), first);
    // Marker indices 2, 4, 5 and 7 are not seen on the Start and Play screens, so no picture is
    // taken for them.
    for (const std::size_t unread : {2, 4, 5, 7}) {
        EXPECT_EQ(MarkerPictures[unread], nullptr);
    }
}

TEST_F(BoardReading, HeldButtonFreezesTheText) {
    PracticeWindow w(desktop);
    GameScreen screen;
    ASSERT_EQ(Settle(screen), "X.......");
    // With the button held, the click goes to the game directly rather than through input, so the
    // game is on Play while the desktop still reports the button down.
    desktop.HoldPrimaryButton(true);
    w.Game().Click(practice::kSideButtonRegion.x1 + 4, practice::kSideButtonRegion.y1 + 4);
    ASSERT_EQ(w.Game().GetScreen(), Screen::Play);
    const int captures = desktop.captures;
    // While held, cycles repeat the last text, take no capture and send no input.
    EXPECT_EQ(screen.BuildSnapshot(), "X.......");
    EXPECT_EQ(screen.BuildSnapshot(), "X.......");
    EXPECT_EQ(desktop.captures, captures);
    EXPECT_TRUE(desktop.InputLog().empty());
    desktop.HoldPrimaryButton(false);
    // Releasing lets the next cycle see the Play screen.
    EXPECT_EQ(screen.BuildSnapshot(), "......X.");
}

TEST_F(BoardReading, EmptyPlayfieldInPlayReadsNoPiecesAndTakesNoPicture) {
    practice::PracticeGame game;
    game.Click(practice::kSideButtonRegion.x1 + 4, practice::kSideButtonRegion.y1 + 4);
    ASSERT_EQ(game.GetScreen(), Screen::Play);
    // A hand-built window whose page is the game drawn at offset (50, 20), with the whole
    // playfield then painted over in one flat colour so no piece shows.
    SimWindowSpec spec;
    spec.title = "Vexlo - Chromium";
    spec.className = "Chromium";
    spec.rect = {0, 0, 1100, 1000};
    spec.pixels = [&game](Bitmap& canvas) {
        practice::PracticeRenderer::Render(game,
                                           {canvas.Data(), canvas.Width(), canvas.Height(), canvas.Width(), 50, 20});
        const practice::Rect p = practice::kPlayfield;
        for (int y = p.y1; y <= p.y2; ++y) {
            for (int x = p.x1; x <= p.x2; ++x) {
                canvas.SetPixel(50 + x, 20 + y, 0x10142A);
            }
        }
    };
    desktop.CreateWindow(spec);
    GameScreen screen;
    Board().pieces = {Ball(1, 2, 3)};
    // The launcher is still read, but the placeholder pieces are cleared rather than kept and no
    // board picture is taken, which tells an empty board apart from a skipped read.
    EXPECT_EQ(Settle(screen), "......X.");
    EXPECT_TRUE(Board().pieces.empty());
    EXPECT_EQ(Board().currentPiece.kind, game.LauncherKind());
    EXPECT_EQ(screen.BoardPicture(), nullptr);
}

TEST_F(BoardReading, NothingFoundGivesTheEmptyTextAndReadsNothing) {
    AddWindow("Blank page - Chromium", "Chromium", {0, 0, 1400, 1000});
    GameScreen screen;
    Board().pieces = {Ball(1, 2, 3)};
    // Every cycle answers the all-dot text, and the placeholder piece, the board picture and every
    // marker picture are left untouched.
    for (int cycle = 0; cycle < 7; ++cycle) {
        EXPECT_EQ(screen.BuildSnapshot(), "........");
    }
    EXPECT_EQ(ReadPieces(), (std::vector<Piece>{{1, 2, 3}}));
    EXPECT_EQ(screen.BoardPicture(), nullptr);
    for (const BitmapPtr& picture : MarkerPictures) {
        EXPECT_EQ(picture, nullptr);
    }
}

}  // namespace
