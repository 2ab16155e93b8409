/*
 * Drives a CBitmapBtn through pointer, press and enable changes and checks which face it picks and
 * draws. The fixture places one button sized exactly like its faces, so a rendered button can be
 * compared pixel for pixel with the face image. Enter and Leave send the events directly instead
 * of moving a real pointer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>

#include "ui/CBitmapBtn.h"
#include "ui/ResourceImage.h"

namespace {

using Face = CBitmapBtn::Face;

QImage Rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    // Black underneath makes any unpainted pixel differ from the face image.
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

void Enter(QWidget& widget) {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&widget, &event);
}

void Leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

class BitmapButton : public testing::Test {
protected:
    void SetUp() override {
        window.resize(200, 100);
        button = new CBitmapBtn(1003, &window);
        button->setGeometry(0, 0, 107, 32);
        // Faces are given in the order normal, hover, pressed, disabled, as the cases below show.
        button->LoadBitmaps(150, 151, 152, 164);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    QWidget window;
    CBitmapBtn* button = nullptr;
};

struct FaceCase {
    const char* name;
    bool hover;
    bool down;
    bool enabled;
    Face expected;
    int resource;
};

TEST_F(BitmapButton, ShowsTheFaceOfItsStateInPriorityOrder) {
    // Pressed beats hover, and hover beats disabled: a button disabled while under the pointer
    // keeps its hover face.
    const FaceCase cases[] = {
        {"idle", false, false, true, Face::normal, 150},
        {"under the pointer", true, false, true, Face::hover, 151},
        {"pressed under the pointer", true, true, true, Face::pressed, 152},
        {"pressed", false, true, true, Face::pressed, 152},
        {"disabled", false, false, false, Face::disabled, 164},
        {"disabled while still lit", true, false, false, Face::hover, 151},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first returns to enabled, up and outside, so no state carries over from the
        // previous case.
        button->setEnabled(true);
        button->setDown(false);
        Leave(*button);
        if (c.hover) {
            Enter(*button);
        }
        button->setDown(c.down);
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->CurrentFace(), c.expected);
        EXPECT_EQ(Rendered(*button), ResourceImage(c.resource).convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(BitmapButton, GoesDarkWhenThePointerLeavesOrTheFacesChange) {
    Enter(*button);
    ASSERT_TRUE(button->IsHover());
    Leave(*button);
    EXPECT_FALSE(button->IsHover());

    Enter(*button);
    // Loading new faces drops the hover state even though no leave event arrived.
    button->LoadBitmaps(153, 154, 155, 159);
    EXPECT_FALSE(button->IsHover());
    EXPECT_EQ(button->CurrentFace(), Face::normal);
}

TEST_F(BitmapButton, StaysOutOfTheTabOrderWithAHandCursorAndItsId) {
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button->CommandId(), 1003);
}

TEST_F(BitmapButton, MissingFaceLeavesThatStateEmpty) {
    // An id with no picture leaves that face null, and drawing the hover state with it must not
    // crash.
    button->LoadBitmaps(150, 999999, 152, 164);
    EXPECT_FALSE(button->FaceImage(Face::normal).isNull());
    EXPECT_TRUE(button->FaceImage(Face::hover).isNull());
    Enter(*button);
    EXPECT_NO_FATAL_FAILURE(Rendered(*button));
}

}  // namespace
