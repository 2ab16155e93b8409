#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/TickerScroll.h"

namespace {

// What the strip shows, drawn from a frame the way a shell draws it.
std::string Picture(const std::string& text, TickerScroll::Frame frame) {
    std::string shown = text.substr(static_cast<std::size_t>(frame.start));
    if (frame.wrap) shown += TickerScroll::kSeparator + text;
    return shown;
}

TEST(TickerScroll, AWideTextMovesOneCharacterAStepAndWrapsAfterItsLength) {
    const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 characters, 10 of them fit
    TickerScroll scroll;
    std::vector<std::string> shown;
    for (int i = 0; i < 31; ++i) shown.push_back(Picture(text, scroll.Step(30, 10)));
    EXPECT_EQ(shown[0], text);
    EXPECT_EQ(shown[1], text.substr(1));
    EXPECT_EQ(shown[20], text.substr(20));
    // Fewer than ten characters left: the separator and the beginning follow.
    EXPECT_EQ(shown[21], text.substr(21) + " ... " + text);
    EXPECT_EQ(shown[29], "3 ... " + text);
    EXPECT_EQ(shown[30], text);
    EXPECT_EQ(scroll.Position(), 1);
}

TEST(TickerScroll, ATextThatFitsStaysStill) {
    TickerScroll scroll;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scroll.Step(5, 5), TickerScroll::Frame{});
    EXPECT_EQ(scroll.Position(), 0);
}

TEST(TickerScroll, AShorterTextThanThePositionRestartsAtItsBeginning) {
    TickerScroll scroll;
    for (int i = 0; i < 25; ++i) scroll.Step(40, 10);
    ASSERT_EQ(scroll.Position(), 25);
    EXPECT_EQ(scroll.Step(12, 5), (TickerScroll::Frame{0, false}));
    EXPECT_EQ(scroll.Position(), 1);
    EXPECT_EQ(scroll.Step(12, 5), (TickerScroll::Frame{1, false}));
}

}  // namespace
