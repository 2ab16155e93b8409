/*
 * Renders the options dialog, the about box, the bug-report window and the news strip into PNG
 * files in the build tree. It checks only that each image is made at the widget's size and saved.
 * Render polishes a widget and paints it onto a white RGB image of the widget's own size.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include "SettingsFixture.h"
#include "TickerFixture.h"
#include "app/CAboutDlg.h"
#include "app/TickerStrip.h"
#include "platform/sim/SimDesktop.h"
#include "ui/CProgramOptions.h"
#include "support/BugReportWindow.h"

namespace {

// Pictures of the dialogs for a person to look at: tests/app/preview-*.png in the build tree.
QString OutPath(const char* name) {
    return QStringLiteral(WENZO_BINARY_DIR "/tests/app/preview-") + QString::fromLatin1(name) +
           QStringLiteral(".png");
}

QImage Render(QWidget& widget) {
    // Polishing applies the style before painting, so a widget that was never shown still renders
    // as it would look.
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

using Preview = SettingsFixture;

TEST_F(Preview, ProgramOptions) {
    // Set to true, against the fixture's default, before the dialog is made.
    PlaySoundOnStart2 = true;
    CProgramOptions dialog;
    const QImage image = Render(dialog);
    EXPECT_EQ(image.size(), dialog.size());
    EXPECT_TRUE(image.save(OutPath("options")));
}

TEST(PreviewAbout, AboutBox) {
    CAboutDlg dialog;
    EXPECT_TRUE(Render(dialog).save(OutPath("about")));
}

TEST(PreviewBugReport, BugReportWindow) {
    SimDesktop platform;
    // The window needs a current platform. The inner block destroys the window while the simulated
    // desktop is still set, and the platform is cleared afterwards so no later test sees this
    // local object.
    SetCurrentPlatform(&platform);
    {
        BugReportWindow window(QStringLiteral("hlpmenu"), nullptr);
        window.SummaryEdit()->setText(QStringLiteral("Hint mark stays on an old board"));
        window.DetailsEdit()->setPlainText(QStringLiteral("After the round ended the mark kept blinking."));
        EXPECT_TRUE(Render(window).save(OutPath("bug-report")));
    }
    SetCurrentPlatform(nullptr);
}

TEST(PreviewStrip, NewsStrip) {
    using namespace ticker_fixture;
    QWidget parent;
    parent.resize(80, 20);
    TickerStrip strip(&parent, QRect(0, 0, 71, 14), {Active("Welcome to Vexlo Wenzo ... new rooms open")},
                      MainWindowTicker());
    strip.SetClock([] { return Now(); });
    strip.Start();
    // Three steps, so the picture shows the text moved away from its start.
    for (int i = 0; i < 3; ++i) strip.ScrollStep();
    // Scaled four times so the 71 by 14 pixel strip is easy to inspect.
    EXPECT_TRUE(Render(strip).scaled(71 * 4, 14 * 4).save(OutPath("strip")));
}

}  // namespace
