// wenzo-preview [FOLDER]: renders the main window (expanded with a board and a hint, with the
// stop face, collapsed), the options dialog, the about box, the bug-report window and the news
// strip into FOLDER/preview-*.png (default: the current folder). The windows run on a simulated
// desktop with a settings file of their own; the user's settings are never read or written.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/CAboutDlg.h"
#include "app/CBaseTemplateDlg.h"
#include "shell/MessageIds.h"
#include "app/TickerStrip.h"
#include "control/VirtualTimerHost.h"
#include "platform/sim/SimDesktop.h"
#include "settings/CConfig.h"
#include "settings/Settings.h"
#include "support/BugReportWindow.h"
#include "ticker/StatusBarTicker.h"
#include "ticker/TickerRecord.h"
#include "ui/CProgramOptions.h"

namespace {

// Each preview is built the same way: a function or block sets up a widget, Render paints it onto
// a white RGB32 image, and Save writes that image and reports the result. main runs all of this
// under Qt's offscreen platform unless another one is already set. Before any window is built,
// main points CConfig at a throwaway folder, loads settings from there, and installs the simulated
// desktop and virtual timer host. The save results are combined with &=, so one failed file does
// not stop the rest, and the exit code is 1 if any save failed.
QImage Render(QWidget& widget) {
    widget.ensurePolished();
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

bool Save(const QImage& image, const QDir& folder, const char* name) {
    // For example, name "expanded" becomes FOLDER/preview-expanded.png.
    const QString path = folder.filePath(QStringLiteral("preview-%1.png").arg(QString::fromLatin1(name)));
    const bool ok = image.save(path);
    // Success goes to stdout and failure to stderr, and the result is returned so callers can
    // combine it with &=.
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// A board of coloured pieces, as a captured playfield would look.
QImage FakePlayfield() {
    // The image is 320 by 395 pixels, so its last pixel sits at 319,394, the corner passed to
    // SetPlayfieldRect in MainWindow.
    QImage image(320, 395, QImage::Format_RGB32);
    image.fill(qRgb(24, 40, 70));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(230, 60, 60), QColor(60, 200, 90), QColor(70, 120, 240), QColor(240, 200, 50)};
    for (int row = 0; row < 7; ++row) {
        // Odd rows hold one piece fewer and are shifted half a step right, so row 1, column 0 is
        // centred at 35.5,49.
        for (int col = 0; col < 9 - (row % 2); ++col) {
            const QPointF centre(18 + col * 35 + (row % 2) * 17.5, 18 + row * 31);
            // Mixing row and column picks varied colours, so row 1, column 2 gives (3+14)%4 = 1,
            // which is green.
            const QColor colour = colours[(row * 3 + col * 7) % 4];
            // The gradient's centre is offset up and to the left, which puts a highlight on each
            // piece.
            QRadialGradient g(centre - QPointF(5, 5), 18);
            g.setColorAt(0, Qt::white);
            g.setColorAt(0.35, colour);
            g.setColorAt(1, colour.darker(200));
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            p.drawEllipse(centre, 16, 16);
        }
    }
    return image;
}

bool MainWindow(SimDesktop& desktop, const QDir& folder) {
    // Ctrl held while it starts: no news download.
    desktop.SetKeyDown(VirtualKey::kControl, true);
    CBaseTemplateDlg window;
    window.InitDialog();
    desktop.SetKeyDown(VirtualKey::kControl, false);
    window.SetLabelText(0, std::string("Monitoring game..."), true);
    window.SetLabelText(1, std::string("00:12:40"), true);
    window.SetLabelText(4, std::string("Tokens: 45"), true);
    window.Display().SetPlayfieldRect(0, 0, 319, 394);
    window.Display().SetBoardPicture(FakePlayfield());
    window.DisplaySetBoard("......X.");
    window.DisplaySetHint({160, 240});
    // Each render captures the window as it is at that moment, so every state change must come
    // before its Save.
    bool ok = Save(Render(window), folder, "expanded");
    window.SetAutoPlayButton(true);
    window.SetLabelText(0, std::string("Playing..."), true);
    ok &= Save(Render(window), folder, "stop");
    window.SetAutoPlayButton(false);
    window.SendCommand(Cmd::kCollapse);
    ok &= Save(Render(window), folder, "collapsed");
    return ok;
}

bool NewsStrip(const QDir& folder) {
    std::tm start{};
    // tm_year counts from 1900, so the record runs from the start of 2000 to the start of 3000,
    // which covers any run date.
    start.tm_year = 100;
    start.tm_mday = 1;
    std::tm end{};
    end.tm_year = 1100;
    end.tm_mday = 1;
    TickerRecord record;
    record.start = start;
    record.end = end;
    record.displayCount = 100;
    record.keyword = "ALL";
    record.message = "Welcome to Vexlo Wenzo ... new rooms open";
    StatusBarTicker ticker;
    ticker.Setup(0, StatusBarTicker::kPlaceholderId, "", StatusBarTicker::DefaultKeywords(),
                 StatusBarTicker::kTextColour, StatusBarTicker::kBackgroundColour);
    QWidget parent;
    parent.resize(80, 20);
    // The 71 by 14 strip sits inside an 80 by 20 parent.
    TickerStrip strip(&parent, QRect(0, 0, 71, 14), {record}, ticker);
    strip.Start();
    for (int i = 0; i < 3; ++i) strip.ScrollStep();
    // The strip is enlarged four times, to 284 by 56, so its text can be read.
    return Save(Render(strip).scaled(71 * 4, 14 * 4), folder, "strip");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A missing folder exits with 2, and every other failure exits with 1.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    if (!folder.exists()) {
        std::fprintf(stderr, "wenzo-preview: no folder %s\n", qPrintable(folder.path()));
        return 2;
    }
    QTemporaryDir settings;
    if (!settings.isValid()) {
        std::fprintf(stderr, "wenzo-preview: no temporary folder\n");
        return 1;
    }
    // The path must be set before LoadSettings runs so that it reads the new, empty file, which is
    // deleted when settings goes out of scope.
    CConfig::SetConfigPath(settings.filePath(QStringLiteral("Zolvane.ini")).toStdString());
    LoadSettings();
    // This is assigned after loading so the loaded value cannot overwrite it.
    PlaySoundOnStart2 = true;
    SimDesktop desktop;
    VirtualTimerHost timers;
    // Both hooks are installed before any window is built, and they are cleared at the end, before
    // desktop and timers are destroyed.
    SetCurrentPlatform(&desktop);
    SetCurrentTimerHost(&timers);

    bool ok = MainWindow(desktop, folder);
    {
        CProgramOptions options;
        ok &= Save(Render(options), folder, "options");
    }
    {
        CAboutDlg about;
        ok &= Save(Render(about), folder, "about");
    }
    {
        BugReportWindow report(QStringLiteral("hlpmenu"), nullptr);
        report.SummaryEdit()->setText(QStringLiteral("Hint mark stays on an old board"));
        report.DetailsEdit()->setPlainText(QStringLiteral("After the round ended the mark kept blinking."));
        ok &= Save(Render(report), folder, "bug-report");
    }
    ok &= NewsStrip(folder);

    SetCurrentTimerHost(nullptr);
    SetCurrentPlatform(nullptr);
    CConfig::SetConfigPath("");
    return ok ? 0 : 1;
}
