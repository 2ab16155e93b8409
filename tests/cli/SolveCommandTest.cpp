#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string output;
};

// Runs wenzo-cli with arguments we build ourselves (fixed paths, no outside input in the command).
Outcome RunCli(const std::string& args) {
    const std::string command = std::string("'") + WENZO_CLI_PATH + "' " + args + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.output.append(buffer.data(), n);
    }
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

std::string Example(const std::string& name) {
    return std::string("'") + WENZO_EXAMPLE_BOARDS + "/" + name + "'";
}

std::string WriteBoard(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "wenzo-cli-" + std::to_string(getpid()) + "-" + name + ".txt";
    std::ofstream(path) << text;
    return path;
}

const std::string kHeader = "anchor 600 500\nlauncher 3\nshift odd\n";
const std::string kEmptyRow = ". . . . . . . . .\n";

std::string Rows(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) {
        rows += kEmptyRow;
    }
    return rows;
}

TEST(SolveCommand, EveryExampleBoardYieldsAnAimPoint) {
    for (const char* name : {"opening.txt", "full.txt", "special.txt", "bank.txt", "marker.txt"}) {
        const Outcome o = RunCli("solve " + Example(name));
        EXPECT_EQ(o.status, 0) << name << "\n" << o.output;
        EXPECT_EQ(o.output.rfind("aim point: ", 0), 0u) << name << "\n" << o.output;
        EXPECT_EQ(o.output.find("none"), std::string::npos) << name << "\n" << o.output;
    }
}

TEST(SolveCommand, PrintsAimAndActionsAsPlainTextOrJson) {
    const Outcome special = RunCli("solve " + Example("special.txt"));
    EXPECT_EQ(special.output, "aim point: 485 181\naction list: 485 181\n");
    const Outcome json = RunCli("solve --json " + Example("special.txt"));
    EXPECT_EQ(json.output, "{\"aim\": {\"x\": 485, \"y\": 181}, \"actions\": [485, 181]}\n");
    const Outcome marker = RunCli("solve " + Example("marker.txt"));
    EXPECT_NE(marker.output.find("action list: 1\n"), std::string::npos) << marker.output;
}

TEST(SolveCommand, ReadsStandardInput) {
    const Outcome o = RunCli("solve - < " + Example("special.txt"));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.output, "aim point: 485 181\naction list: 485 181\n");
}

TEST(SolveCommand, EmptyBoardHasNoShot) {
    const Outcome o = RunCli("solve '" + WriteBoard("empty", kHeader + Rows(12)) + "'");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.output, "aim point: none\naction list: (empty)\n");
}

struct BadBoardCase {
    const char* name;
    std::string text;
    std::string expected;
};

TEST(SolveCommand, MalformedBoardNamesTheLineAndExitsWithTwo) {
    const BadBoardCase cases[] = {
        {"bad cell", kHeader + Rows(2) + ". . x . . . . . .\n" + Rows(9), ":6: grid row holds 'x'"},
        {"short row", kHeader + ". . . . . . . .\n" + Rows(11), ":4: grid row has 8 cells, expected 9"},
        {"long row", kHeader + "..........\n" + Rows(11), ":4: grid row has more than 9 cells"},
        {"too few rows", kHeader + Rows(7), ":11: end of input after 7 of 12 grid rows"},
        {"too many rows", kHeader + Rows(13), ":16: more than 12 grid rows"},
        {"anchor not a number", "anchor 600 five\n", ":1: expected 'anchor X Y'"},
        {"launcher out of range", "anchor 1 1\nlauncher 10\n", ":2: expected 'launcher K'"},
        {"unknown keyword", "# comment\n\nwidth 9\n", ":3: unknown line 'width'"},
        {"missing anchor", "launcher 1\n" + Rows(12), ":14: end of input without 'anchor X Y'"},
        {"bad snapshot", kHeader + "snapshot XX\n", ":4: expected 'snapshot'"},
        {"empty file", "", ":1: end of input without 'anchor X Y'"},
    };
    for (const BadBoardCase& c : cases) {
        const Outcome o = RunCli("solve '" + WriteBoard("bad", c.text) + "'");
        EXPECT_EQ(o.status, 2) << c.name;
        EXPECT_NE(o.output.find(c.expected), std::string::npos) << c.name << ": " << o.output;
        EXPECT_EQ(o.output.find('\n'), o.output.size() - 1) << c.name << ": one line: " << o.output;
    }
}

TEST(SolveCommand, UsageErrorsExitWithTwo) {
    EXPECT_EQ(RunCli("solve /nonexistent/board.txt").status, 2);
    EXPECT_EQ(RunCli("solve").status, 2);
    EXPECT_EQ(RunCli("frobnicate").status, 2);
    EXPECT_EQ(RunCli("solve --bogus " + Example("opening.txt")).status, 2);
    const Outcome help = RunCli("solve --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: wenzo-cli solve"), std::string::npos);
    EXPECT_EQ(RunCli("--help").status, 0);
}

}  // namespace
