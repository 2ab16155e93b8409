// An hour of auto-play through the real main window on virtual time: the practice game on the
// simulated desktop, the window offscreen. Prints the wall time it took and the program's memory
// after the first minute and at the end, so that growth over a long session shows.
//
//   bench-app-hour [--minutes M]

#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "PracticeFrameCache.h"
#include "PracticeWindow.h"
#include "app/CBaseTemplateDlg.h"
#include "shell/MessageIds.h"
#include "control/VirtualTimerHost.h"
#include "engine/SolverRun.h"
#include "platform/sim/SimDesktop.h"
#include "screen/PlayFlags.h"
#include "settings/CConfig.h"
#include "ticker/TickerDownload.h"
#include "ui/CBitmapBtn.h"

namespace {

// Resident and peak resident set in KiB, from the kernel's own accounting.
struct Memory {
    long rssKiB = 0;
    long peakKiB = 0;
};

Memory ReadMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            m.rssKiB = std::atol(line.c_str() + 6);
        } else if (line.rfind("VmHWM:", 0) == 0) {
            m.peakKiB = std::atol(line.c_str() + 6);
        }
    }
    return m;
}

void WaitForSolver() {
    while (Solver().Thinking.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc) {
            minutes = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench-app-hour [--minutes M]\n");
            return 2;
        }
    }
    if (minutes < 2) {
        std::fprintf(stderr, "bench-app-hour: at least 2 minutes\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    // No settings file of the user's is read or written, and no news is fetched.
    char folder[] = "/tmp/wenzo-hour-XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        std::perror("bench-app-hour: mkdtemp");
        return 1;
    }
    CConfig::SetConfigPath(std::string(folder) + "/Zolvane.ini");
    SetTickerUrl("http://127.0.0.1:9/tickertext/ticker.txt");

    SimDesktop desktop;
    VirtualTimerHost timers;
    SetCurrentPlatform(&desktop);
    SetCurrentTimerHost(&timers);
    desktop.SetSleepHook([](uint32_t) { WaitForSolver(); });
    timers.SetExtraPump([] { QApplication::processEvents(); });

    practice::GameOptions options;
    options.seed = 1;
    PracticeWindow game(desktop, options);
    PracticeFrameCache frames(desktop, game);

    const auto started = std::chrono::steady_clock::now();
    int rounds = 0;
    Memory firstMinute;
    long bitmapsFirstMinute = 0;
    {
        CBaseTemplateDlg window;
        window.InitDialog();
        window.show();
        QApplication::processEvents();
        timers.RunFor(5000);
        window.ButtonById(Cmd::kAutoPlay)->click();
        QApplication::processEvents();
        if (!AutoPlayOn) {
            std::fprintf(stderr, "bench-app-hour: auto-play did not start (status \"%s\")\n",
                         window.LabelText(0).toStdString().c_str());
            return 1;
        }
        timers.RunFor(55000);
        firstMinute = ReadMemory();
        bitmapsFirstMinute = Bitmap::LiveCount();
        for (int m = 1; m < minutes; ++m) {
            timers.RunFor(60000);
            // The simulated desktop keeps every input for tests to look at; that record is not the program's.
            desktop.ClearInputLog();
            if ((m + 1) % 10 == 0) {
                std::printf("minute %d: resident %.1f MiB, live bitmaps %ld\n", m + 1, ReadMemory().rssKiB / 1024.0,
                            Bitmap::LiveCount());
            }
        }
        rounds = window.Control().Rounds();
    }
    const Memory end = ReadMemory();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("virtual minutes: %d\nwall seconds: %.1f\nrounds counted: %d (game: %d), shots: %d\n", minutes, wall,
                rounds, game.Game().Rounds(), game.Game().Shots());
    std::printf("resident after the first minute: %.1f MiB\nresident at the end: %.1f MiB\npeak resident: %.1f MiB\n",
                firstMinute.rssKiB / 1024.0, end.rssKiB / 1024.0, end.peakKiB / 1024.0);
    std::printf("live bitmaps after the first minute: %ld, at the end: %ld\n", bitmapsFirstMinute, Bitmap::LiveCount());

    timers.SetExtraPump({});
    desktop.SetSleepHook({});
    SetCurrentTimerHost(nullptr);
    SetCurrentPlatform(nullptr);
    std::remove((std::string(folder) + "/Zolvane.ini").c_str());
    ::rmdir(folder);
    return 0;
}
