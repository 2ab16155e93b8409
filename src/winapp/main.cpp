#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "control/StatsLogPath.h"
#include "platform/Platform.h"
#include "settings/CConfig.h"
#include "ticker/TickerDownload.h"
#include "winapp/CBaseTemplateApp.h"
#include "winapp/TraceOutput.h"

namespace {

struct Options {
    bool help = false;
    bool traceStatus = false;
    std::string traceFile;
    std::string configPath;
    std::string tickerUrl;
    std::string statsLogPath;
    std::string error;
};

Options Parse(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size() && options.error.empty(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                options.error = arg + " needs a value";
            } else {
                into = args[++i];
            }
        };
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            options.help = true;
        } else if (arg == "--trace-status") {
            options.traceStatus = true;
        } else if (arg == "--trace-file") {
            options.traceStatus = true;
            value(options.traceFile);
        } else if (arg == "--config") {
            value(options.configPath);
        } else if (arg == "--ticker-url") {
            value(options.tickerUrl);
        } else if (arg == "--stats-log") {
            value(options.statsLogPath);
        } else {
            options.error = "unknown option \"" + arg + "\"";
        }
    }
    return options;
}

constexpr const char* kUsage =
    "Usage: wenzo [options]\n"
    "\n"
    "Vexlo Wenzo, a companion for the Vexlo bubble-shooter: finds the game on the screen, shows\n"
    "the best shot and plays it on request.\n"
    "\n"
    "Options:\n"
    "  --help              show this text and exit\n"
    "  --config PATH       use this settings file instead of Zolvane.ini\n"
    "  --ticker-url URL    fetch the news ticker from this http or https address\n"
    "  --stats-log PATH    append round statistics to this file\n"
    "  --trace-status      write each change of the status line (\"wenzo: status: TEXT\") and each\n"
    "                      start-up step to the standard error given, else to the console the\n"
    "                      program was started from, else to wenzo-trace.log beside the settings\n"
    "  --trace-file PATH   --trace-status, into this file (appended to)\n"
    "\n"
    "Hold Ctrl while the program starts to switch the news ticker off for the run.\n";

std::string Folder(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (options.help || !options.error.empty()) {
        // A GUI program has no window of text: the usage goes where a trace would, else to a box.
        TraceOutput out;
        const std::string text = options.error.empty() ? kUsage : "wenzo: " + options.error + "\n\n" + kUsage;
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
    if (!platform) return 1;
    SetCurrentPlatform(platform.get());
    if (!options.configPath.empty()) CConfig::SetConfigPath(options.configPath);
    if (!options.tickerUrl.empty()) SetTickerUrl(options.tickerUrl);
    if (!options.statsLogPath.empty()) SetStatsLogPath(options.statsLogPath);

    TraceOutput trace;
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
