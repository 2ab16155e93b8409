#pragma once

#include <string>
#include <vector>

// What the wenzo command line asks for.
struct CommandLine {
    bool help = false;
    bool practice = false;
    bool traceStatus = false;  // print every change of the status line to stderr
    std::string traceFile;     // the trace into this file instead
    std::string configPath;
    std::string tickerUrl;
    std::string statsLogPath;
    std::string platform;  // empty: choose by the session
    // Set when the command line cannot be used; says why.
    std::string error;
};

// The options beyond the common ones that a build of wenzo offers: Linux starts the practice game and
// chooses among desktops; a Windows program has no standard error to trace to, so it names a file.
struct CommandLineOffer {
    bool practice = false;
    bool platform = false;
    bool traceFile = false;
};
CommandLineOffer LinuxCommandLine();
CommandLineOffer WindowsCommandLine();

CommandLine ParseCommandLine(const std::vector<std::string>& args, const CommandLineOffer& offer = LinuxCommandLine());
std::string UsageText(const CommandLineOffer& offer = LinuxCommandLine());

// The session's variables that choose the desktop (DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE).
struct SessionEnvironment {
    const char* display = nullptr;
    const char* waylandDisplay = nullptr;
    const char* sessionType = nullptr;
};

// The platform backend to use when none was named: wayland in a Wayland session, x11 in an X
// session; empty (with the reason in why) when no supported desktop is there.
std::string DefaultPlatformName(const SessionEnvironment& session, std::string& why);
