/*
 * Implements the solve command. It parses a board text from a file or standard input, applies it
 * to the shared board, and prints the best aim point together with the solver's action list, in
 * plain or JSON form. The aim comes from a direct FindBestShot call. The action list comes from an
 * Engine asked twice, so that a background search has finished before the answer is printed.
 */
#include "cli/SolveCommand.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "cli/BoardDescription.h"
#include "engine/BoardState.h"
#include "engine/Engine.h"
#include "engine/SolverRun.h"

namespace {

// The solver's answer once its background search has finished, as the play control would see it.
std::vector<int32_t> SettledActions(Engine& engine, const std::string& snapshot) {
    // The first request may start a background search and return early. The loop waits, checking
    // every millisecond, until the solver stops thinking, and the second request with the same
    // snapshot returns the settled answer.
    engine.RequestShot(snapshot);
    while (Solver().Thinking.load(std::memory_order_acquire)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return engine.RequestShot(snapshot);
}

// Prints one aim line and one action line; an empty list is shown as "(empty)" so the line is
// never left bare.
void PrintPlain(std::ostream& out, BoardPoint aim, const std::vector<int32_t>& actions) {
    if (aim == kNoPoint) {
        out << "aim point: none\n";
    } else {
        out << "aim point: " << aim.x << ' ' << aim.y << '\n';
    }
    out << "action list:";
    if (actions.empty()) {
        out << " (empty)";
    }
    for (int32_t v : actions) {
        out << ' ' << v;
    }
    out << '\n';
}

// Writes one JSON object: the aim as an object or null, and the actions as an array of integers.
void PrintJson(std::ostream& out, BoardPoint aim, const std::vector<int32_t>& actions) {
    out << "{\"aim\": ";
    if (aim == kNoPoint) {
        out << "null";
    } else {
        out << "{\"x\": " << aim.x << ", \"y\": " << aim.y << '}';
    }
    out << ", \"actions\": [";
    for (std::size_t i = 0; i < actions.size(); ++i) {
        out << (i == 0 ? "" : ", ") << actions[i];
    }
    out << "]}\n";
}

}  // namespace

void PrintSolveUsage(std::ostream& out) {
    out << "Usage: wenzo-cli solve [--json] FILE|-\n"
           "Reads a board text (FILE, or standard input for '-') and prints the best shot's aim point\n"
           "and the action list the solver returns for it.\n"
           "  --json   print {\"aim\": {\"x\": X, \"y\": Y} or null, \"actions\": [...]}\n"
           "Board text (one item a line, '#' starts a comment):\n"
           "  anchor X Y          game-area anchor in window pixels\n"
           "  launcher K          kind of the launcher piece, 1-9 (0 = not recognised)\n"
           "  shift odd|even      which rows are shifted right by 16 pixels (default odd)\n"
           "  snapshot TEXT       board snapshot text, 8 of 'X' or '.' (default ......X.)\n"
           "  12 grid rows of 9 cells, '.' empty or a kind 1-9; spaces between cells are ignored\n"
           "Exit status: 0 done, 2 bad usage or malformed board.\n";
}

// Accepts "--json" and one path, where "-" means standard input. A second path or an unknown
// option is bad usage with status 2. A parse failure is reported as name:line: message with status
// 2.
int RunSolveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    bool json = false;
    std::optional<std::string> path;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            PrintSolveUsage(out);
            return 0;
        }
        if (arg == "--json") {
            json = true;
        } else if (!path && (arg == "-" || arg.empty() || arg[0] != '-')) {
            path = arg;
        } else {
            err << "wenzo-cli solve: unexpected argument '" << arg << "'\n";
            PrintSolveUsage(err);
            return 2;
        }
    }
    if (!path) {
        err << "wenzo-cli solve: no board file given\n";
        PrintSolveUsage(err);
        return 2;
    }

    std::ifstream file;
    std::istream* source = &in;
    const std::string name = *path == "-" ? "<stdin>" : *path;
    if (*path != "-") {
        file.open(*path);
        if (!file) {
            err << "wenzo-cli solve: cannot open '" << *path << "'\n";
            return 2;
        }
        source = &file;
    }

    BoardDescription::ParseError error;
    const std::optional<BoardDescription> description = BoardDescription::Parse(*source, error);
    if (!description) {
        err << "wenzo-cli solve: " << name << ":" << error.line << ": " << error.message << '\n';
        return 2;
    }

    description->ApplyToBoard();
    // Without a recognised launcher piece there is nothing to shoot, so the aim is none, but the
    // action list is still requested.
    const BoardPoint aim = Board().currentPiece.kind != 0 ? Engine::FindBestShot() : kNoPoint;
    Engine engine;
    const std::vector<int32_t> actions = SettledActions(engine, description->snapshot);
    if (json) {
        PrintJson(out, aim, actions);
    } else {
        PrintPlain(out, aim, actions);
    }
    return 0;
}
