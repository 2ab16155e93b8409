/*
 * Tests the CLI solve command on the example boards in WENZO_EXAMPLE_BOARDS and on boards written
 * to the temp directory. Board text is header lines (anchor, launcher, shift and optionally
 * snapshot) followed by 12 grid rows of 9 cells. The tests check plain and JSON output, reading
 * from standard input, the answer for an empty board, and malformed boards, which must give one
 * error line naming the input line and exit status 2.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "CliRun.h"

namespace {

std::string Example(const std::string& name) {
    // The path comes from the build as WENZO_EXAMPLE_BOARDS and is returned already quoted, unlike
    // WriteBoard's, which callers quote themselves.
    return std::string("'") + WENZO_EXAMPLE_BOARDS + "/" + name + "'";
}

std::string WriteBoard(const std::string& name, const std::string& text) {
    // The process id keeps parallel runs apart; each call with the same name overwrites the same
    // file.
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
        const CliOutcome o = RunCli("solve " + Example(name));
        EXPECT_EQ(o.status, 0) << name << "\n" << o.All();
        // rfind at 0 checks that the output begins with the aim line.
        EXPECT_EQ(o.All().rfind("aim point: ", 0), 0u) << name << "\n" << o.All();
        EXPECT_EQ(o.All().find("none"), std::string::npos) << name << "\n" << o.All();
    }
}

TEST(SolveCommand, PrintsAimAndActionsAsPlainTextOrJson) {
    const CliOutcome special = RunCli("solve " + Example("special.txt"));
    EXPECT_EQ(special.All(), "aim point: 485 181\naction list: 485 181\n");
    const CliOutcome json = RunCli("solve --json " + Example("special.txt"));
    EXPECT_EQ(json.All(), "{\"aim\": {\"x\": 485, \"y\": 181}, \"actions\": [485, 181]}\n");
    const CliOutcome marker = RunCli("solve " + Example("marker.txt"));
    // On the marker board the action list is a single value rather than an x y pair.
    EXPECT_NE(marker.All().find("action list: 1\n"), std::string::npos) << marker.All();
}

TEST(SolveCommand, ReadsStandardInput) {
    // "-" reads the board from standard input, here fed by shell redirection.
    const CliOutcome o = RunCli("solve - < " + Example("special.txt"));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.All(), "aim point: 485 181\naction list: 485 181\n");
}

TEST(SolveCommand, EmptyBoardHasNoShot) {
    const CliOutcome o = RunCli("solve '" + WriteBoard("empty", kHeader + Rows(12)) + "'");
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.All(), "aim point: none\naction list: (empty)\n");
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
        const CliOutcome o = RunCli("solve '" + WriteBoard("bad", c.text) + "'");
        EXPECT_EQ(o.status, 2) << c.name;
        EXPECT_NE(o.All().find(c.expected), std::string::npos) << c.name << ": " << o.All();
        // The first newline must be the last character, so the message is a single line.
        EXPECT_EQ(o.All().find('\n'), o.All().size() - 1) << c.name << ": one line: " << o.All();
    }
}

TEST(SolveCommand, UsageErrorsExitWithTwo) {
    EXPECT_EQ(RunCli("solve /nonexistent/board.txt").status, 2);
    EXPECT_EQ(RunCli("solve").status, 2);
    EXPECT_EQ(RunCli("frobnicate").status, 2);
    // An unknown option fails even when the board is valid.
    EXPECT_EQ(RunCli("solve --bogus " + Example("opening.txt")).status, 2);
    const CliOutcome help = RunCli("solve --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.All().find("Usage: wenzo-cli solve"), std::string::npos);
    EXPECT_EQ(RunCli("--help").status, 0);
}

}  // namespace
