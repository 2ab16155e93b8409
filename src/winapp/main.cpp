/*
 * Parses the command line. Help or an error writes the usage to trace output, or to a message box,
 * and exits with 0 or 2. Otherwise it initialises the common controls, installs the win32
 * platform, applies any path overrides, opens the trace when asked, runs the application and ends
 * through ExitProcess.
 */
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "control/StatsLogPath.h"
#include "platform/Platform.h"
#include "settings/CConfig.h"
#include "shell/CommandLine.h"
#include "ticker/TickerDownload.h"
#include "winapp/CBaseTemplateApp.h"
#include "winapp/TraceOutput.h"

namespace {

// Example: "C:\a\b.ini" gives "C:\a"; a path without a separator gives ".".
std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), WindowsCommandLine());
    if (options.help || !options.error.empty()) {
        // A GUI program has no window of text: the usage goes where a trace would, else to a box.
        TraceOutput out;
        const std::string usage = UsageText(WindowsCommandLine());
        const std::string text = options.error.empty() ? usage : "wenzo: " + options.error + "\n\n" + usage;
        // An empty fallback makes Open try only standard error and the parent's console, never a
        // file.
        if (out.Open({})) {
            out.WriteLine(text);
        } else {
            MessageBoxA(nullptr, text.c_str(), "Vexlo Wenzo", options.error.empty() ? MB_OK : MB_OK | MB_ICONERROR);
        }
        return options.error.empty() ? 0 : 2;
    }

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    std::unique_ptr<Platform> platform = CreatePlatform("win32");
    // Without a platform nothing else can run, so start-up stops with exit code 1.
    if (!platform) return 1;
    SetCurrentPlatform(platform.get());
    // The overrides are applied before the CConfig object below is first built and before the
    // application starts.
    if (!options.configPath.empty()) CConfig::SetConfigPath(options.configPath);
    if (!options.tickerUrl.empty()) SetTickerUrl(options.tickerUrl);
    if (!options.statsLogPath.empty()) SetStatsLogPath(options.statsLogPath);

    TraceOutput trace;
    // A trace that fails to open is ignored, and the application then gets a null trace.
    if (options.traceStatus) {
        const bool open = options.traceFile.empty() ? trace.Open(Folder(CConfig().Path()) + "\\wenzo-trace.log")
                                                    : trace.OpenFile(options.traceFile);
        (void)open;
    }
    CBaseTemplateApp app;
    app.SetTrace(trace.IsOpen() ? &trace : nullptr);
    app.InitInstance();
    SetCurrentPlatform(nullptr);
    // Detached workers (a news download, a shot search) may still run: end without the exit-time
    // clean-ups of the state they use.
    ExitProcess(0);
}
