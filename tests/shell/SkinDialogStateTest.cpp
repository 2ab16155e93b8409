#include <gtest/gtest.h>

#include "shell/SkinDialogState.h"

namespace {

TEST(SkinDialogState, SlotRectanglesFollowTheClientSize) {
    struct Case {
        const char* name;
        int w, h;
    };
    for (const Case c : {Case{"skin size", 227, 328}, Case{"120 dpi", 233, 387}, Case{"collapsed", 227, 96}}) {
        SCOPED_TRACE(c.name);
        SkinDialogState state;
        state.ResizeClient({c.w, c.h});
        const int W = c.w, H = c.h;
        EXPECT_EQ(state.SlotRectangle(0), (Rect{9, H - 20, W - 75, H - 3}));
        EXPECT_EQ(state.SlotRectangle(1), (Rect{W - 59, H - 19, W, H - 4}));
        EXPECT_EQ(state.SlotRectangle(2), (Rect{W - 218, H - 137, W - 116, H - 124}));
        EXPECT_EQ(state.SlotRectangle(3), (Rect{W - 115, H - 137, W - 5, H - 124}));
        EXPECT_EQ(state.SlotRectangle(4), (Rect{W - 218, H - 119, W - 5, H - 104}));
        EXPECT_EQ(state.SlotRectangle(5), Rect{});
    }
}

TEST(SkinDialogState, MinimisingKeepsTheSlotRectanglesUntilTheNextRealResize) {
    SkinDialogState state;
    state.ResizeClient({227, 328});
    const Rect before = state.SlotRectangle(0);
    state.ResizeClient({227, 0});
    EXPECT_EQ(state.SlotRectangle(0), before);
    state.ResizeClient({227, 96});
    EXPECT_EQ(state.SlotRectangle(0), (Rect{9, 76, 152, 93}));
}

TEST(SkinDialogState, LabelTextAcceptsOnlyTheFiveSlots) {
    SkinDialogState state;
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_TRUE(state.StoreLabelText(slot, "x" + std::to_string(slot)));
    }
    EXPECT_FALSE(state.StoreLabelText(5, "y"));
    EXPECT_FALSE(state.StoreLabelText(-1, "y"));
    EXPECT_EQ(state.SlotText(4), "x4");
    EXPECT_EQ(state.SlotText(5), "");
    EXPECT_TRUE(SkinDialogState::IsWhiteSlot(1));
    EXPECT_FALSE(SkinDialogState::IsWhiteSlot(2));
}

TEST(SkinDialogState, ShowsTheSkinFromTheTopOrFromTheCollapseOffset) {
    SkinDialogState state;
    state.StartSkinState();
    state.m_nCollapseOffset = 232;
    EXPECT_EQ(state.SkinSourceTop(), 0);
    state.m_bExpanded = false;
    EXPECT_EQ(state.SkinSourceTop(), 232);
}

TEST(SkinDialogState, AutoPlayButtonRules) {
    using S = SkinDialogState;
    struct Case {
        const char* name;
        bool expanded, on;
        S::AutoPlayButtons buttons;
    };
    const Case cases[] = {
        {"on, expanded", true, true, {S::kStopFaces, false, false}},
        {"on, collapsed", false, true, {S::kStopFaces, false, false}},
        {"off, expanded", true, false, {S::kAutoPlayFaces, true, true}},
        {"off, collapsed keeps Show Hint off", false, false, {S::kAutoPlayFaces, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinDialogState state;
        state.m_bExpanded = c.expanded;
        EXPECT_EQ(state.AutoPlayButtonStates(c.on), c.buttons);
        EXPECT_EQ(state.IsAutoPlayFaceUp(), c.on);
    }
}

TEST(SkinDialogState, FacesByButtonAndState) {
    using S = SkinDialogState;
    EXPECT_EQ(S::InitialFaces(0), (S::FaceIds{150, 151, 152, 164}));
    EXPECT_EQ(S::InitialFaces(1), (S::FaceIds{144, 145, 146, 162}));
    EXPECT_EQ(S::InitialFaces(2), (S::FaceIds{147, 148, 149, 163}));
    EXPECT_EQ(S::InitialFaces(3), (S::FaceIds{138, 139, 140, 160}));
    EXPECT_EQ(S::CollapseButtonFaces(true), S::InitialFaces(3));
    EXPECT_EQ(S::CollapseButtonFaces(false), (S::FaceIds{141, 142, 143, 161}));
}

TEST(SkinDialogState, ButtonFacePrecedence) {
    using F = SkinDialogState::Face;
    struct Case {
        bool pressed, hover, enabled;
        F face;
    };
    const Case cases[] = {
        {false, false, true, F::normal},
        {false, true, true, F::hover},
        {true, true, true, F::pressed},
        {true, false, true, F::pressed},
        {false, false, false, F::disabled},
        {false, true, false, F::hover},  // a disabled button still lit shows the hover face
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkinDialogState::FaceToShow(c.pressed, c.hover, c.enabled), c.face)
            << c.pressed << c.hover << c.enabled;
    }
}

}  // namespace
