#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `wenzo-cli solve [--json] FILE|-`: the best shot and the solver's action list for a board text.
// Returns the process exit status: 0 done, 2 bad usage or malformed board.
int RunSolveCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

void PrintSolveUsage(std::ostream& out);
