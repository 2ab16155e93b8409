/*
 * Turns the program's arguments into a CommandLine, supplies the help text, and picks a desktop
 * backend when none was named. ParseCommandLine reads the arguments once and stops at the first
 * problem, leaving the reason in error, so a caller checks error before trusting the other fields.
 * DefaultPlatformName handles the case where platform was left empty.
 */
#include "app/CommandLine.h"

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as this option's value and moves i past it, so the value is
        // never read as an option. A missing or empty next argument sets error instead:
        // {"--config"} gives "--config needs a value", and {"--config", ""} fails the same way.
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                line.error = arg + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--practice") {
            line.practice = true;
        } else if (arg == "--trace-status") {
            line.traceStatus = true;
        } else if (arg == "--config") {
            value(line.configPath);
        } else if (arg == "--ticker-url") {
            value(line.tickerUrl);
        } else if (arg == "--stats-log") {
            value(line.statsLogPath);
        } else if (arg == "--platform") {
            value(line.platform);
            // The name is checked only when a value was read, so a missing value keeps its own
            // message; any other name, such as "win", is rejected.
            if (line.error.empty() && line.platform != "sim" && line.platform != "x11" && line.platform != "wayland") {
                line.error = "unknown platform \"" + line.platform + "\" (use x11, wayland or sim)";
            }
        } else {
            // Every other argument, positional ones included, is an error.
            line.error = "unknown option \"" + arg + "\"";
        }
        // The first error wins: the message names the first bad argument, and fields set before it
        // keep their values.
        if (!line.error.empty()) {
            break;
        }
    }
    return line;
}

std::string UsageText() {
    return "Usage: wenzo [options]\n"
           "\n"
           "Vexlo Wenzo, a companion for the Vexlo bubble-shooter: finds the game on the screen, shows\n"
           "the best shot and plays it on request.\n"
           "\n"
           "Options:\n"
           "  --help              show this text and exit\n"
           "  --config PATH       use this settings file instead of Zolvane.ini (beside the program\n"
           "                      when its folder may be written, else in ~/.config/wenzo)\n"
           "  --ticker-url URL    fetch the news ticker from this http or https address\n"
           "  --practice          start the practice game's server and open the game in the default\n"
           "                      browser; the server stops when Wenzo ends\n"
           "  --stats-log PATH    append round statistics to this file\n"
           "  --trace-status      print each change of the status line to stderr (\"wenzo: status: TEXT\")\n"
           "  --platform NAME     desktop to work on: wayland (default in a Wayland session: the\n"
           "                      screen or window shared through the desktop portal), x11 (default\n"
           "                      when DISPLAY is set; also browsers under Xwayland) or sim (an empty\n"
           "                      simulated desktop)\n"
           "\n"
           "Hold Ctrl while the program starts to switch the news ticker off for the run.\n";
}

std::string DefaultPlatformName(const SessionEnvironment& session, std::string& why) {
    // An empty value counts as unset, the same as an absent one.
    const auto set = [](const char* value) { return value != nullptr && *value != '\0'; };
    // Wayland wins over X: a Wayland display or a session type of exactly "wayland" picks it even
    // when DISPLAY is also set.
    if (set(session.waylandDisplay) || (session.sessionType && std::string(session.sessionType) == "wayland")) {
        return "wayland";
    }
    // With neither display set, the result is empty and why says so; why is left untouched on the
    // successful paths.
    if (!set(session.display)) {
        why =
            "no supported desktop was found: neither WAYLAND_DISPLAY nor DISPLAY is set "
            "(--platform sim runs on an empty simulated desktop)";
        return {};
    }
    return "x11";
}
