#pragma once

#include <string>
#include <vector>

// What the wenzo command line asks for.
struct CommandLine {
    bool help = false;
    bool practice = false;
    bool traceStatus = false;  // print every change of the status line to stderr
    std::string configPath;
    std::string tickerUrl;
    std::string statsLogPath;
    std::string platform;  // empty: choose by the session
    // Set when the command line cannot be used; says why.
    std::string error;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

// The platform backend to use when none was named: x11 in an X session; empty (with the reason in
// why) when no supported desktop is there.
std::string DefaultPlatformName(const char* display, std::string& why);
