/*
 * Turns the argument list into a CommandLine, builds the matching usage text and picks a desktop
 * backend from the session variables. A CommandLineOffer selects which optional options exist, so
 * one parser and one usage text serve both builds. An option the offer lacks is reported as
 * unknown, and the usage lists only the offered options.
 */
#include "shell/CommandLine.h"

CommandLineOffer LinuxCommandLine() {
    // Linux builds take --practice and --platform but not --trace-file.
    return {.practice = true, .platform = true, .traceFile = false};
}

CommandLineOffer WindowsCommandLine() {
    // Windows builds take only --trace-file beyond the common options.
    return {.practice = false, .platform = false, .traceFile = true};
}

CommandLine ParseCommandLine(const std::vector<std::string>& args, const CommandLineOffer& offer) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value by advancing i, so the value is never
        // parsed as an option itself. A missing or empty next argument sets the error instead:
        // {"--config"} gives "--config needs a value", and i stays where it was.
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                line.error = arg + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            // --help only sets a flag and parsing goes on, so a later bad option still yields an
            // error alongside help.
            line.help = true;
        } else if (arg == "--practice" && offer.practice) {
            // An option the offer lacks falls through to the unknown-option branch, as --practice
            // does on Windows.
            line.practice = true;
        } else if (arg == "--trace-status") {
            line.traceStatus = true;
        } else if (arg == "--trace-file" && offer.traceFile) {
            // --trace-file switches tracing on even when its value then turns out to be missing.
            line.traceStatus = true;
            value(line.traceFile);
        } else if (arg == "--config") {
            // A repeated option keeps its last value.
            value(line.configPath);
        } else if (arg == "--ticker-url") {
            value(line.tickerUrl);
        } else if (arg == "--stats-log") {
            value(line.statsLogPath);
        } else if (arg == "--platform" && offer.platform) {
            value(line.platform);
            // Checked only after a value was read, so a missing value is reported as such rather
            // than as an unknown platform; "--platform mir" is rejected here.
            if (line.error.empty() && line.platform != "sim" && line.platform != "x11" && line.platform != "wayland") {
                line.error = "unknown platform \"" + line.platform + "\" (use x11, wayland or sim)";
            }
        } else {
            line.error = "unknown option \"" + arg + "\"";
        }
        // Parsing stops at the first error; fields that earlier options filled stay filled.
        if (!line.error.empty()) {
            break;
        }
    }
    return line;
}

std::string UsageText(const CommandLineOffer& offer) {
    std::string text =
        "Usage: wenzo [options]\n"
        "\n"
        "Vexlo Wenzo, a companion for the Vexlo bubble-shooter: finds the game on the screen, shows\n"
        "the best shot and plays it on request.\n"
        "\n"
        "Options:\n"
        "  --help              show this text and exit\n";
    // The settings location differs by build: the home config folder when the platform option is
    // offered, the application data folder when it is not.
    text += offer.platform ? "  --config PATH       use this settings file instead of Zolvane.ini (beside the program\n"
                             "                      when its folder may be written, else in ~/.config/wenzo)\n"
                           : "  --config PATH       use this settings file instead of Zolvane.ini (beside the program\n"
                             "                      when its folder may be written, else in %APPDATA%\\Wenzo)\n";
    text += "  --ticker-url URL    fetch the news ticker from this http or https address\n";
    if (offer.practice) {
        text +=
            "  --practice          start the practice game's server and open the game in the default\n"
            "                      browser; the server stops when Wenzo ends\n";
    }
    text += "  --stats-log PATH    append round statistics to this file\n";
    // Builds that offer a trace file describe the trace's fallback chain and add --trace-file; the
    // others describe stderr only.
    text += offer.traceFile
                ? "  --trace-status      write each change of the status line (\"wenzo: status: TEXT\") and each\n"
                  "                      start-up step to the standard error given, else to the console the\n"
                  "                      program was started from, else to wenzo-trace.log beside the settings\n"
                  "  --trace-file PATH   --trace-status, into this file (appended to)\n"
                : "  --trace-status      print each change of the status line to stderr (\"wenzo: status: TEXT\")\n";
    if (offer.platform) {
        text +=
            "  --platform NAME     desktop to work on: wayland (default in a Wayland session: the\n"
            "                      screen or window shared through the desktop portal), x11 (default\n"
            "                      when DISPLAY is set; also browsers under Xwayland) or sim (an empty\n"
            "                      simulated desktop)\n";
    }
    text +=
        "\n"
        "Hold Ctrl while the program starts to switch the news ticker off for the run.\n";
    return text;
}

std::string DefaultPlatformName(const SessionEnvironment& session, std::string& why) {
    // A null pointer and an empty string both count as unset.
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    // Wayland wins even when DISPLAY is also set, and XDG_SESSION_TYPE must be exactly "wayland".
    if (set(session.waylandDisplay) || (session.sessionType && std::string(session.sessionType) == "wayland")) {
        return "wayland";
    }
    if (!set(session.display)) {
        why =
            "no supported desktop was found: neither WAYLAND_DISPLAY nor DISPLAY is set "
            "(--platform sim runs on an empty simulated desktop)";
        // An empty name means no backend; why is written only on this path and left untouched on
        // success.
        return {};
    }
    return "x11";
}
