/*
 * Checks CSkinDialog's layout, painting, labels and buttons through TestDialog, which sets the
 * collapse state directly and records commands instead of acting on them. Resize events are sent
 * synchronously, so slot rectangles are recomputed without showing the window. Painting is checked
 * by rendering with DrawWindowBackground and comparing against skin picture 156.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QResizeEvent>

#include "ui/CBitmapBtn.h"
#include "ui/CSkinDialog.h"
#include "ui/ResourceImage.h"

namespace {

// Gives the tests the collapse state the main window normally sets.
class TestDialog : public CSkinDialog {
public:
    TestDialog() : CSkinDialog(102, 156) { InitDialog(); }
    // 232 is the number of skin rows skipped when collapsed: 328 - 232 leaves the 96 rows of the
    // collapsed height.
    void Collapse(bool collapsed) {
        m_nCollapseOffset = 232;
        m_bExpanded = !collapsed;
    }
    std::vector<int> commands;

protected:
    // Capturing each id here lets the tests see which ids button clicks deliver.
    void OnCommand(int id) override { commands.push_back(id); }
};

void SendResize(QWidget& widget, QSize size) {
    QResizeEvent event(size, widget.size());
    QApplication::sendEvent(&widget, &event);
}

// Takes exclusive right and bottom edges; QRect's right() and bottom() are inclusive, hence the
// minus one.
QRect Edges(int l, int t, int r, int b) {
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

TEST(SkinDialog, SlotRectanglesFollowTheClientSize) {
    struct Case {
        const char* name;
        int w, h;
    };
    // Slots are anchored to the right and bottom edges. At 227 x 328, slot 0 spans x 9 to 151 and
    // y 308 to 324, and the same offsets hold at the other sizes.
    for (const Case c : {Case{"skin size", 227, 328}, Case{"120 dpi", 233, 387}, Case{"collapsed", 227, 96}}) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        dialog.resize(c.w, c.h);
        SendResize(dialog, QSize(c.w, c.h));
        const int W = c.w, H = c.h;
        EXPECT_EQ(dialog.SlotRect(0), Edges(9, H - 20, W - 75, H - 3));
        EXPECT_EQ(dialog.SlotRect(1), Edges(W - 59, H - 19, W, H - 4));
        EXPECT_EQ(dialog.SlotRect(2), Edges(W - 218, H - 137, W - 116, H - 124));
        EXPECT_EQ(dialog.SlotRect(3), Edges(W - 115, H - 137, W - 5, H - 124));
        EXPECT_EQ(dialog.SlotRect(4), Edges(W - 218, H - 119, W - 5, H - 104));
    }
}

TEST(SkinDialog, MinimisingKeepsTheSlotRectanglesUntilTheNextRealResize) {
    TestDialog dialog;
    SendResize(dialog, QSize(227, 328));
    const QRect before = dialog.SlotRect(0);
    // A height of 0, as a minimised window reports, is ignored. The next real size, 96, moves slot
    // 0 to y 76 through 92.
    SendResize(dialog, QSize(227, 0));
    EXPECT_EQ(dialog.SlotRect(0), before);
    SendResize(dialog, QSize(227, 96));
    EXPECT_EQ(dialog.SlotRect(0), Edges(9, 76, 152, 93));
}

TEST(SkinDialog, LabelTextAcceptsOnlyTheFiveSlots) {
    TestDialog dialog;
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_TRUE(dialog.SetLabelText(slot, QStringLiteral("x")));
    }
    // Slots run from 0 to 4, and any other index is refused with false.
    EXPECT_FALSE(dialog.SetLabelText(5, QStringLiteral("x")));
    EXPECT_FALSE(dialog.SetLabelText(-1, QStringLiteral("x")));
    EXPECT_EQ(dialog.LabelText(4), QStringLiteral("x"));
}

TEST(SkinDialog, PaintsTheSkinFromTheTopOrFromTheCollapseOffset) {
    const QImage skin = ResourceImage(156).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(skin.size(), QSize(227, 328));
    struct Case {
        const char* name;
        bool collapsed;
        int height;
        int skinTop;
    };
    for (const Case c : {Case{"expanded", false, 328, 0}, Case{"collapsed", true, 96, 232}}) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        dialog.Collapse(c.collapsed);
        dialog.resize(227, c.height);
        QImage image(227, c.height, QImage::Format_RGB32);
        // DrawWindowBackground makes render paint the dialog's own background, which is where the
        // skin is drawn.
        dialog.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // When collapsed, the window shows the skin from row 232 down, so its 96 rows are the
        // bottom of the skin.
        EXPECT_EQ(image, skin.copy(0, c.skinTop, 227, c.height));
    }
}

TEST(SkinDialog, WritesSlotTextsOnTheSkin) {
    TestDialog dialog;
    dialog.resize(227, 328);
    QImage blank(227, 328, QImage::Format_RGB32);
    dialog.render(&blank, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    dialog.SetLabelText(2, QStringLiteral("Rounds: 0"));
    QImage written(227, 328, QImage::Format_RGB32);
    dialog.render(&written, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    int darker = 0;
    const QRect slot = dialog.SlotRect(2);
    for (int y = slot.top(); y <= slot.bottom(); ++y) {
        for (int x = slot.left(); x <= slot.right(); ++x) {
            // Counts the pixels that became at least 60 gray levels darker after the label was
            // set, which is how the text shows on the skin.
            darker += qGray(written.pixel(x, y)) < qGray(blank.pixel(x, y)) - 60;
        }
    }
    EXPECT_GT(darker, 10);
}

TEST(SkinDialog, ButtonsCarryTheirCommandIdsAndFaces) {
    TestDialog dialog;
    // Button index order differs from id order: indices 1 and 2 hold ids 1005 and 1004.
    const int ids[] = {1003, 1005, 1004, 1006};
    const int normals[] = {150, 144, 147, 138};
    for (int i = 0; i < 4; ++i) {
        CBitmapBtn* button = dialog.Button(i);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->CommandId(), ids[i]);
        EXPECT_EQ(dialog.ButtonById(ids[i]), button);
        EXPECT_EQ(button->FaceImage(CBitmapBtn::Face::normal), ResourceImage(normals[i]));
        button->click();
    }
    // Each click reaches OnCommand with its button's id, in click order, and the dialog stays
    // expanded afterwards.
    EXPECT_EQ(dialog.commands, std::vector<int>({1003, 1005, 1004, 1006}));
    EXPECT_TRUE(dialog.IsExpanded());
}

TEST(SkinDialog, AutoPlayFaceSwitchesAndGatesTheHintButtons) {
    struct Case {
        const char* name;
        bool on;
        bool collapsed;
        int face;
        bool showHint;
        bool playHint;
    };
    // Running switches the first button to face 153 and disables both hint buttons. Stopped
    // enables them, except that the button at index 2 stays disabled while collapsed.
    const Case cases[] = {
        {"running", true, false, 153, false, false},
        {"stopped, expanded", false, false, 150, true, true},
        {"stopped, collapsed", false, true, 150, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        dialog.Collapse(c.collapsed);
        dialog.SetAutoPlayButton(c.on);
        EXPECT_EQ(dialog.Button(0)->FaceImage(CBitmapBtn::Face::normal), ResourceImage(c.face));
        EXPECT_EQ(dialog.Button(2)->isEnabled(), c.showHint);
        EXPECT_EQ(dialog.Button(1)->isEnabled(), c.playHint);
    }
}

TEST(SkinDialog, CollapseButtonShowsTheFacesOfTheState) {
    TestDialog dialog;
    // The collapse button loads faces 141 and 161 for false, and 138 for true.
    dialog.SetCollapseButton(false);
    EXPECT_EQ(dialog.Button(3)->FaceImage(CBitmapBtn::Face::normal), ResourceImage(141));
    EXPECT_EQ(dialog.Button(3)->FaceImage(CBitmapBtn::Face::disabled), ResourceImage(161));
    dialog.SetCollapseButton(true);
    EXPECT_EQ(dialog.Button(3)->FaceImage(CBitmapBtn::Face::normal), ResourceImage(138));
}

}  // namespace
