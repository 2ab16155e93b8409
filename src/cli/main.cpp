/*
 * Entry point of the command-line tool. It looks up the first argument in a fixed table of
 * commands and runs the matching one with the remaining arguments and the standard streams; the
 * command's return value becomes the exit status. A missing or unknown command prints the usage on
 * standard error and exits with 2, while help requests print it on standard output and exit with
 * 0.
 */
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/GlyphsCommand.h"
#include "cli/ReadCommand.h"
#include "cli/SolveCommand.h"

namespace {

struct Command {
    std::string_view name;
    int (*run)(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream&);
    std::string_view summary;
};

// Order here is the order of the usage listing; each run function returns the process exit status.
constexpr Command kCommands[] = {
    {"solve", RunSolveCommand, "best shot and action list for a board text"},
    {"read", RunReadCommand, "find the game in a screenshot and read its board"},
    {"glyphs", RunGlyphsCommand, "dump the glyphs of a screenshot's rectangle as glyph-table entries"},
};

void PrintUsage(std::ostream& out) {
    out << "Usage: wenzo-cli COMMAND [ARGS...]\n"
           "Commands:\n";
    for (const Command& c : kCommands) {
        out << "  " << c.name << "    " << c.summary << '\n';
    }
    out << "Run 'wenzo-cli COMMAND --help' for a command's options.\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(std::cerr);
        return 2;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout);
        return 0;
    }
    // Only the arguments after the command name reach the command.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : kCommands) {
        if (c.name == name) {
            return c.run(args, std::cin, std::cout, std::cerr);
        }
    }
    std::cerr << "wenzo-cli: unknown command '" << name << "'\n";
    PrintUsage(std::cerr);
    return 2;
}
