/*
 * Renders the main window's layout in three states and saves each as a PNG for a person to look
 * at: expanded with a board picture and a hint, stopping with the auto-play button switched, and
 * collapsed. The only checks are that each save succeeds and that the collapsed window has shrunk
 * to 227 x 96. PreviewDialog places the display and four buttons at fixed coordinates on skin 156.
 * FakePlayfield draws a board picture, OutPath chooses where each PNG goes, and Render paints a
 * widget off-screen at its own size.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <cstdlib>
#include <vector>

#include "ui/CBitmapBtn.h"
#include "ui/CSkinDialog.h"
#include "ui/WenzoDisplay.h"

namespace {

// The main window's layout, enough to see the art together: pictures land in the build tree
// (tests/ui/preview-*.png) for a person to look at.
class PreviewDialog : public CSkinDialog {
public:
    // The display sits at (8, 11) with size 211 x 177, the same rectangle that WenzoDisplayTest
    // crops from skin 156 as the control's expected background.
    PreviewDialog() : CSkinDialog(102, 156) {
        resize(227, 328);
        InitDialog();
        display = new WenzoDisplay(this);
        display->setGeometry(8, 11, 211, 177);
        Button(2)->setGeometry(6, 235, 107, 32);
        Button(1)->setGeometry(6, 269, 107, 32);
        Button(0)->setGeometry(114, 235, 107, 32);
        Button(3)->setGeometry(114, 269, 107, 32);
        SetLabelText(0, QStringLiteral("Monitoring game..."));
        SetLabelText(1, QStringLiteral("00:12:40"));
        SetLabelText(2, QStringLiteral("Rounds: 3"));
        SetLabelText(3, QStringLiteral("HiScore: 12840"));
        SetLabelText(4, QStringLiteral("Tokens: 45"));
    }

    // Moves each button up by the collapse offset and shrinks the window by the same 232 pixels,
    // from 328 down to the 96 the test checks.
    void Collapse() {
        m_nCollapseOffset = 232;
        m_bExpanded = false;
        display->hide();
        for (int i = 0; i < 4; ++i) {
            Button(i)->move(Button(i)->pos() - QPoint(0, 232));
        }
        resize(227, 328 - 232);
        Button(2)->setEnabled(false);
        SetCollapseButton(false);
    }

    WenzoDisplay* display;
};

// Draws a 320 x 395 picture, the size of a playfield whose corners are (0, 0) and (319, 394). Rows
// alternate 9 and 8 balls, and odd rows are shifted half a step (17.5). The colour index is (row*3
// + col*7) % 4; for example row 1, col 2 gives (3 + 14) % 4 = 1, which is green.
QImage FakePlayfield() {
    QImage image(320, 395, QImage::Format_RGB32);
    image.fill(qRgb(24, 40, 70));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(230, 60, 60), QColor(60, 200, 90), QColor(70, 120, 240), QColor(240, 200, 50)};
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 9 - (row % 2); ++col) {
            const QPointF centre(18 + col * 35 + (row % 2) * 17.5, 18 + row * 31);
            // Moving the gradient's focus 5 pixels up and left of the centre puts the white
            // highlight off-centre.
            QRadialGradient g(centre - QPointF(5, 5), 18);
            g.setColorAt(0, Qt::white);
            g.setColorAt(0.35, colours[(row * 3 + col * 7) % 4]);
            g.setColorAt(1, colours[(row * 3 + col * 7) % 4].darker(200));
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            p.drawEllipse(centre, 16, 16);
        }
    }
    return image;
}

// Uses WENZO_BINARY_DIR/tests/ui when that variable is set and the working directory otherwise;
// for example "stop" becomes <base>/preview-stop.png.
QString OutPath(const char* name) {
    const char* dir = std::getenv("WENZO_BINARY_DIR");
    const QString base = dir ? QString::fromUtf8(dir) + QStringLiteral("/tests/ui") : QDir::currentPath();
    return base + QStringLiteral("/preview-") + QString::fromUtf8(name) + QStringLiteral(".png");
}

QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

TEST(Preview, MainWindowExpandedCollapsedAndStopping) {
    PreviewDialog expanded;
    // The corners 0,0 and 319,394 make the playfield exactly as large as the 320 x 395 board
    // picture.
    expanded.display->SetPlayfieldRect(0, 0, 319, 394);
    expanded.display->SetBoardPicture(FakePlayfield());
    expanded.display->SetBoard("......X.");
    expanded.display->SetHint(std::vector<std::int32_t>{160, 240});
    const QImage e = Render(expanded);
    EXPECT_TRUE(e.save(OutPath("expanded")));

    PreviewDialog stopping;
    stopping.display->SetBoard("...X....");
    stopping.SetAutoPlayButton(true);
    stopping.SetLabelText(0, QStringLiteral("Playing..."));
    EXPECT_TRUE(Render(stopping).save(OutPath("stop")));

    PreviewDialog collapsed;
    collapsed.Collapse();
    const QImage c = Render(collapsed);
    // 328 - 232 = 96, the height Collapse leaves.
    EXPECT_EQ(c.size(), QSize(227, 96));
    EXPECT_TRUE(c.save(OutPath("collapsed")));
}

}  // namespace
