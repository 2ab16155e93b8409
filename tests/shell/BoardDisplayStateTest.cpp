/*
 * Tests BoardDisplayState without a window: how hint actions map to points, which picture a board
 * text selects, and how the hint mark blinks over repeated paint plans.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/BoardDisplayState.h"

namespace {

// The playfield is 320 wide and 395 high counting both edge pixels, the sizes the scaling below
// divides by.
constexpr int kL = 100;
constexpr int kT = 50;
constexpr int kR = kL + 319;
constexpr int kB = kT + 394;

using Picture = BoardDisplayState::Picture;

BoardDisplayState Display(bool alwaysHint = false) {
    BoardDisplayState display;
    display.SetPlayfield(kL, kT, kR, kB);
    display.SetAlwaysHint(alwaysHint);
    return display;
}

// Two values are an aim point in playfield pixels and get scaled. A single value, or the three
// given for marker 4, names a marker picture. Marker 8 and an empty list give no hint, and only
// the first hint slot is ever filled.
TEST(BoardDisplayState, HintsMapOntoTheThumbnailOrTheMarkerPictures) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> actions;
        Point expected;
    };
    const Case cases[] = {
        // 210 / 320 * 319 + 1 = 210.34 and 160 / 395 * 394 + 6 = 165.59, truncated.
        {"bottom-right corner", {kR, kB}, {210, 165}},
        {"top-left corner", {kL, kT}, {1, 6}},
        {"marker 0", {0}, {60, 60}},
        {"marker 3", {3}, {60, 80}},
        {"marker 4, extra values ignored", {4, 7, 9}, {40, 60}},
        {"marker outside the pictures", {8}, {-1, -1}},
        {"nothing to do", {}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardDisplayState display = Display();
        display.ChooseHintPoints(c.actions);
        EXPECT_EQ(display.HintAt(0), c.expected);
        EXPECT_EQ(display.HintAt(1), BoardDisplayState::kNoHint);
    }
    // No playfield known yet: an aim point has nowhere to go.
    BoardDisplayState unknown;
    unknown.ChooseHintPoints(std::vector<std::int32_t>{kL, kT});
    EXPECT_EQ(unknown.HintAt(0), BoardDisplayState::kNoHint);
}

TEST(BoardDisplayState, FirstVisibleMarkerWinsOverTheBoard) {
    struct Case {
        const char* board;
        Picture picture;
        int marker;
    };
    const Case cases[] = {
        {"...X....", Picture::Marker, 3}, {"X..X....", Picture::Marker, 0}, {"......X.", Picture::Board, -1},
        {".....X..", Picture::Board, -1}, {"", Picture::None, -1},
    };
    // An X at index 0 or 3 selects that marker picture, with the first X winning. An X at 5 or 6
    // paints the board, and an empty text paints nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        BoardDisplayState display = Display();
        display.SetBoardText(c.board);
        const auto plan = display.PlanPaint();
        EXPECT_EQ(plan.picture, c.picture);
        EXPECT_EQ(plan.marker, c.marker);
    }
}

// Which of eight paints after a hint show the mark.
std::string MarksOverPaints(BoardDisplayState& display) {
    std::string shown;
    for (int i = 0; i < 8; ++i) shown += display.PlanPaint().marks.empty() ? '.' : 'M';
    return shown;
}

TEST(BoardDisplayState, MarkBlinksUntilSixPaintsHavePassedWithAlwaysHintAndShowsOnceWithout) {
    struct Case {
        bool alwaysHint;
        std::string shown;
    };
    for (const Case& c : {Case{true, "M.M.M.M."}, Case{false, "M......."}}) {
        SCOPED_TRACE(c.alwaysHint);
        BoardDisplayState display = Display(c.alwaysHint);
        display.SetBoardText("......X.");
        display.ChooseHintPoints(std::vector<std::int32_t>{kL + 160, kT + 200});
        const Point at = display.HintAt(0);
        EXPECT_EQ(MarksOverPaints(display), c.shown);
        // The mark's top-left corner, its centre on the point.
        display.ChooseHintPoints(std::vector<std::int32_t>{kL + 160, kT + 200});
        EXPECT_EQ(display.PlanPaint().marks, (std::vector<Point>{{at.x - 12, at.y - 12}}));
    }
}

// Repeating the hint keeps the blink phase and restarts the paint count at zero. A point 10 pixels
// to the right is a new hint and resets the phase.
TEST(BoardDisplayState, SameHintKeepsTheBlinkPhaseAndANewOneResetsIt) {
    BoardDisplayState display = Display(true);
    display.SetBoardText("......X.");
    display.ChooseHintPoints(std::vector<std::int32_t>{kL + 10, kT + 10});
    display.PlanPaint();
    ASSERT_TRUE(display.BlinkPhase());
    display.ChooseHintPoints(std::vector<std::int32_t>{kL + 10, kT + 10});
    EXPECT_TRUE(display.BlinkPhase());
    EXPECT_EQ(display.PaintCount(), 0);
    display.ChooseHintPoints(std::vector<std::int32_t>{kL + 20, kT + 10});
    EXPECT_FALSE(display.BlinkPhase());
}

// With no board text, painting draws no mark and counts no paint, and the marker hint stays in
// place.
TEST(BoardDisplayState, AnEmptyBoardPaintsTheBackgroundOnlyAndKeepsTheHint) {
    BoardDisplayState display = Display();
    display.ChooseHintPoints(std::vector<std::int32_t>{2});
    EXPECT_TRUE(display.PlanPaint().marks.empty());
    EXPECT_EQ(display.PaintCount(), 0);
    EXPECT_EQ(display.HintAt(0), (Point{60, 80}));
}

}  // namespace
