#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/CBaseTemplateApp.h"
#include "app/CBaseTemplateDlg.h"
#include "app/PracticeLauncher.h"
#include "control/StatsLogPath.h"
#include "platform/Platform.h"
#include "platform/PlatformOptions.h"
#include "settings/CConfig.h"
#include "shell/CommandLine.h"
#include "ticker/TickerDownload.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
// Written to by the signal handler, so that the event loop wakes for a stop request only.
int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
    g_stopRequested = 1;
    if (g_stopPipe[1] >= 0) {
        const char byte = 1;
        if (::write(g_stopPipe[1], &byte, 1) < 0) {
            // Full or closed: the flag is set either way.
        }
    }
}

constexpr const char* kDesktopSection = "Desktop";
constexpr const char* kPermissionKey = "ScreenShareToken";

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.error.empty()) {
        std::fprintf(stderr, "wenzo: %s\n\n%s", line.error.c_str(), UsageText().c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

    std::string platformName = line.platform;
    if (platformName.empty()) {
        std::string why;
        platformName = DefaultPlatformName(
            {std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_SESSION_TYPE")}, why);
        if (platformName.empty()) {
            std::fprintf(stderr, "wenzo: %s\n", why.c_str());
            return 1;
        }
    }
    if (!line.configPath.empty()) {
        CConfig::SetConfigPath(line.configPath);
    }
    // A desktop that remembers the user's screen-sharing choice hands out a token for it, kept in
    // the settings file so that the next start asks no question.
    PlatformOptions options;
    options.savedPermission = CConfig().ReadString(kDesktopSection, kPermissionKey, "");
    options.savePermission = [](const std::string& token) {
        if (!CConfig().WriteString(kDesktopSection, kPermissionKey, token)) {
            std::fprintf(stderr, "wenzo: the screen-sharing permission could not be saved in the settings file\n");
        }
    };
    std::string error;
    std::unique_ptr<Platform> platform = CreatePlatform(platformName, options, &error);
    if (!platform) {
        std::fprintf(stderr, "wenzo: no supported desktop was found: %s\n", error.c_str());
        return 1;
    }
    SetCurrentPlatform(platform.get());
    if (!line.tickerUrl.empty()) {
        SetTickerUrl(line.tickerUrl);
    }
    if (!line.statsLogPath.empty()) {
        SetStatsLogPath(line.statsLogPath);
    }

    const std::string problem = platform->StartupProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "wenzo: %s\n", problem.c_str());
    }

    {
        // Only the program name: Qt reads options of its own from the command line, and it would
        // take wenzo's "--platform x11" for its platform plug-in (there is none called x11).
        int qtArgc = 1;
        // Wenzo reads and clicks the screen in device pixels and lays its window out for the screen's
        // density itself, with a skin that does not scale: Qt's own scaling stays off unless the user
        // chose it (what Qt still scales, the layout takes into account).
        if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
            qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
        }
        // On X11 the window repaints a few small areas twice a second (the blinking hint mark): sent
        // over the socket they cost less than through a shared-memory image, whose reuse waits for
        // a round trip to the X server on every paint.
        if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
            qputenv("QT_XCB_NO_MITSHM", "1");
        }
        QApplication app(qtArgc, argv);
        QApplication::setApplicationName(QStringLiteral("Wenzo"));
        // Declared before the companion so that it goes after it: the server is stopped last.
        PracticeLauncher practice;
        if (line.practice) practice.Start();
        CBaseTemplateApp wenzo;
        wenzo.SetStartupProblem(platform->StartupProblemInBrief(), problem);
        wenzo.SetProblemBlinds(!problem.empty() && platform->TopLevelWindows().empty());
        wenzo.SetTraceStatus(line.traceStatus);
        // Ctrl+C in a terminal, or the session ending, closes the window as Exit does, so that
        // everything the run started is stopped.
        // Without the window yet, a stop is looked at again every 100 ms until there is one.
        QTimer stopCheck;
        const auto closeOnStop = [&wenzo, &stopCheck] {
            if (g_stopRequested == 0) return;
            if (wenzo.MainWnd() != nullptr) {
                stopCheck.stop();
                wenzo.MainWnd()->close();
            } else if (!stopCheck.isActive()) {
                stopCheck.start(100);
            }
        };
        QObject::connect(&stopCheck, &QTimer::timeout, closeOnStop);
        std::unique_ptr<QSocketNotifier> stopNotifier;
        if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
            stopNotifier = std::make_unique<QSocketNotifier>(g_stopPipe[0], QSocketNotifier::Read);
            QObject::connect(stopNotifier.get(), &QSocketNotifier::activated, [closeOnStop] {
                char bytes[16];
                while (::read(g_stopPipe[0], bytes, sizeof bytes) > 0) {
                }
                closeOnStop();
            });
        } else {
            stopCheck.start(100);
        }
        std::signal(SIGINT, OnStopSignal);
        std::signal(SIGTERM, OnStopSignal);
        wenzo.InitInstance();
        practice.Stop();
    }
    SetCurrentPlatform(nullptr);
    // Detached workers (a news download, a shot search) may still run: end without the exit-time
    // clean-ups of the network and TLS libraries and of the engine's state that they use.
    std::fflush(nullptr);
    std::quick_exit(0);
}
