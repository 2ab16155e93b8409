#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// wenzo-cli run as a user runs it: its exit status and what it wrote to each stream.
struct CliOutcome {
    int status = -1;
    std::string out;
    std::string err;
    // Both streams, for answers that may come on either.
    std::string All() const { return out + err; }
};

// Runs wenzo-cli with arguments the test builds itself (fixed paths, no outside input in the command).
inline CliOutcome RunCli(const std::string& args) {
    const std::string errPath = ::testing::TempDir() + "wenzo-cli-" + std::to_string(getpid()) + "-stderr.txt";
    const std::string command = std::string("'") + WENZO_CLI_PATH + "' " + args + " 2>'" + errPath + "'";
    CliOutcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) outcome.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream file(errPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    outcome.err = text.str();
    std::remove(errPath.c_str());
    return outcome;
}
