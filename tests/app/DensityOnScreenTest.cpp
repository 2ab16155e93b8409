#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <QString>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "XServer.h"
#include "platform/Platform.h"
#include "shell/MainWindowLayout.h"
#include "shell/SkinDialogState.h"
#include "ui/ResourceImage.h"

// The real program's window on a real X server with a window manager, at the screen densities a
// desktop offers (Xft.dpi, as a desktop's display settings write it): the skin fills the window,
// and every text lands on its bar.
namespace {

using namespace std::chrono_literals;

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

QImage ToImage(const Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) image.setPixel(x, y, 0xFF000000u | bitmap.ColourAt(x, y));
    }
    return image;
}

Rect Grown(const Rect& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// What the window showed, in its own coordinates, and where its skin starts.
struct Shot {
    QImage client;
    int skinTop = -1;  // rows of the menu bar above the skin; -1 when no skin row 0 was found
    Rect outer;        // the window on the screen, frame included
    QImage framed;     // the window with its frame, for the record
};

class DensityOnScreen : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!XServer::XvfbInstalled()) return;
        // Room for the dialogs at 192 dpi, as a screen that dense has.
        server = std::make_unique<XServer>(true, 1280, 1024);
        if (!server->Ok()) return;
        setenv("DISPLAY", server->DisplayName().c_str(), 1);
        platform = CreatePlatform("x11");
    }
    static void TearDownTestSuite() {
        platform.reset();
        server.reset();
    }
    void SetUp() override {
        if (!XServer::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(server->Ok()) << server->Error();
        ASSERT_TRUE(platform);
        skin = ResourceImage(MainWindowLayout::kSkinId).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(skin.size(), QSize(227, 328));
        folder = std::filesystem::temp_directory_path() / ("wenzo-density-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Starts wenzo with the screen at this density and waits for its first status.
    void Start(int dpi, const std::vector<std::string>& env = {}) {
        ASSERT_TRUE(server->SetResources("Xft.dpi:\t" + std::to_string(dpi) + "\n"));
        log = (folder / ("wenzo-" + std::to_string(dpi) + ".log")).string();
        const std::string config = (folder / ("wenzo-" + std::to_string(dpi) + ".ini")).string();
        std::vector<std::string> environment = {"DISPLAY=" + server->DisplayName(), "QT_QPA_PLATFORM=xcb"};
        environment.insert(environment.end(), env.begin(), env.end());
        std::string error;
        ASSERT_TRUE(wenzo.Start({WENZO_PROGRAM, "--config", config, "--trace-status", "--ticker-url",
                                 "http://127.0.0.1:1/tickertext/ticker.txt", "--platform", "x11"},
                                environment, log, false, &error))
            << error;
        ASSERT_TRUE(
            Eventually([&] { return ReadFile(log).find("wenzo: status: Game Not Found") != std::string::npos; }, 30s))
            << ReadFile(log);
        ASSERT_TRUE(
            Eventually([&] { return (window = platform->FindWindow("", MainWindowLayout::kTitle)) != 0; }, 10s));
    }

    // Ends wenzo by its process id and waits for its window to go, so that the next start's is the one found.
    void Stop() {
        wenzo.Stop();
        if (!platform) return;
        EXPECT_TRUE(Eventually([&] { return platform->FindWindow("", MainWindowLayout::kTitle) == 0; }, 10s));
        window = 0;
    }

    Shot Capture() {
        Shot shot;
        int x = 0, y = 0, width = 0, height = 0;
        if (!server->ClientArea(window, &x, &y, &width, &height) || width <= 0 || height <= 0) return shot;
        platform->WindowRect(window, shot.outer);
        shot.client = ToImage(platform->CaptureScreen(RectAt(x, y, width, height)));
        shot.framed = ToImage(platform->CaptureScreen(shot.outer));
        for (int top = 0; top + 1 < shot.client.height() && shot.skinTop < 0; ++top) {
            bool row = shot.client.width() >= skin.width();
            for (int i = 0; row && i < skin.width(); ++i) row = shot.client.pixel(i, top) == skin.pixel(i, 0);
            if (row) shot.skinTop = top;
        }
        return shot;
    }

    // Pixels of the skinned area that differ from the skin outside the places that draw over it (board
    // picture, buttons, text slots), and the slots that show no text.
    std::string Faults(const Shot& shot) const {
        std::string faults;
        if (shot.skinTop < 0) return "no skin in the window";
        const QSize skinned(shot.client.width(), shot.client.height() - shot.skinTop);
        if (skinned != skin.size()) {
            faults += "skinned area " + std::to_string(skinned.width()) + "x" + std::to_string(skinned.height()) + "; ";
        }
        std::vector<Rect> drawn = {RectAt(8, 11, 220, 180), MainWindowLayout::TemplatePlace(Ctl::kDisplay)};
        for (const MainWindowLayout::ControlPlace& place : MainWindowLayout::kButtonPlaces) drawn.push_back(place.rect);
        const auto slotRects = SkinDialogState::SlotRectsFor({skin.width(), skin.height()});
        // Antialiased text may reach a pixel past its slot.
        for (const Rect& slot : slotRects) drawn.push_back(Grown(slot, 1));
        int stray = 0;
        for (int y = 0; y < std::min(skin.height(), skinned.height()); ++y) {
            for (int x = 0; x < std::min(skin.width(), skinned.width()); ++x) {
                bool covered = false;
                for (const Rect& r : drawn) covered = covered || r.Contains({x, y});
                if (!covered && shot.client.pixel(x, shot.skinTop + y) != skin.pixel(x, y)) ++stray;
            }
        }
        if (stray > 0) faults += std::to_string(stray) + " pixels off the skin; ";
        // "Game Not Found", "Rounds: 0" and "HiScore: 0" in slotRects 0, 2 and 3.
        for (int slot : {0, 2, 3}) {
            const Rect r = slotRects[static_cast<std::size_t>(slot)];
            int text = 0;
            for (int y = r.top; y < r.bottom && y < skinned.height(); ++y) {
                for (int x = r.left; x < r.right && x < skinned.width(); ++x) {
                    if (shot.client.pixel(x, shot.skinTop + y) != skin.pixel(x, y)) ++text;
                }
            }
            if (text < 20) faults += "no text in slot " + std::to_string(slot) + "; ";
        }
        return faults;
    }

    static inline std::unique_ptr<XServer> server;
    static inline std::unique_ptr<Platform> platform;
    QImage skin;
    std::filesystem::path folder;
    std::string log;
    ChildProcess wenzo;
    WindowHandle window = 0;
};

TEST_F(DensityOnScreen, TheSkinFillsTheWindowAndEveryTextSitsOnItsBar) {
    int lastMenuBar = 0;
    for (const int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        Start(dpi);
        if (HasFatalFailure()) return;
        // The window manager frames the window and it paints; then nothing may move.
        Shot shot;
        const bool settled = Eventually(
            [&] {
                shot = Capture();
                return Faults(shot).empty();
            },
            10s);
        const QString saved = QStringLiteral(WENZO_BINARY_DIR "/tests/app/density-%1.png").arg(dpi);
        shot.framed.save(saved);
        EXPECT_TRUE(settled) << Faults(shot) << " (see " << saved.toStdString() << ")";
        std::this_thread::sleep_for(300ms);
        const Shot later = Capture();
        EXPECT_EQ(later.client.size(), shot.client.size());
        EXPECT_EQ(Faults(later), "");
        std::printf("%d dpi: window %dx%d with its frame, menu bar %d rows, skinned area %dx%d\n", dpi,
                    shot.outer.Width(), shot.outer.Height(), shot.skinTop, shot.client.width(),
                    shot.client.height() - shot.skinTop);
        // The menu's text grows with the density, as a Windows menu's does, until its titles fill the
        // bar (the skin does not scale): at 192 dpi they are held to the width.
        if (dpi <= 144) {
            EXPECT_GT(shot.skinTop, lastMenuBar);
        }
        EXPECT_GE(shot.skinTop, lastMenuBar - 2);
        lastMenuBar = shot.skinTop;
        Stop();
    }
}

// Wenzo as the program starts it, its widgets inspected (tests/app/DensityProbe.cpp): every menu title
// on the bar, and in every dialog a menu opens (options, about, bug report) no control overlapping
// another, no text wider or taller than its control, no check box cut or dwarfed by its text.
TEST_F(DensityOnScreen, EveryMenuTitleShowsAndNoDialogClipsOrOverlaps) {
    const std::filesystem::path pictures = std::filesystem::path(WENZO_BINARY_DIR) / "tests/app/density-probe";
    std::filesystem::create_directories(pictures);
    for (const int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        ASSERT_TRUE(server->SetResources("Xft.dpi:\t" + std::to_string(dpi) + "\n"));
        const std::string probeLog = (folder / ("probe-" + std::to_string(dpi) + ".log")).string();
        ChildProcess probe;
        std::string error;
        ASSERT_TRUE(probe.Start({WENZO_PROBE, pictures.string(), std::to_string(dpi)},
                                {"DISPLAY=" + server->DisplayName(), "QT_QPA_PLATFORM=xcb"}, probeLog, false, &error))
            << error;
        int status = -1;
        const bool ended = probe.WaitForExit(60s, &status);
        const std::string report = ReadFile(probeLog);
        EXPECT_TRUE(ended) << report;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report << "(pictures in " << pictures << ")";
        // Each window's size and font, for the record.
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            if (line.find(" font ") != std::string::npos) std::printf("%d dpi: %s\n", dpi, line.c_str());
        }
        probe.Stop();
    }
}

TEST_F(DensityOnScreen, WhenQtScalesTheWindowItselfTheDensityIsNotCountedTwice) {
    // Qt's own scaling, asked for by the user: 1.5 at 144 dpi is all the density there is, so the
    // window is the template's, drawn half again as large by Qt.
    Start(144, {"QT_ENABLE_HIGHDPI_SCALING=1"});
    if (HasFatalFailure()) return;
    Shot shot;
    EXPECT_TRUE(Eventually(
        [&] {
            shot = Capture();
            return shot.client.width() == 340 || shot.client.width() == 341;
        },
        10s))
        << shot.client.width() << "x" << shot.client.height();
    shot.framed.save(QStringLiteral(WENZO_BINARY_DIR "/tests/app/density-144-qt-scaled.png"));
    std::printf("144 dpi scaled by Qt: window %dx%d with its frame, client %dx%d\n", shot.outer.Width(),
                shot.outer.Height(), shot.client.width(), shot.client.height());
}

}  // namespace
