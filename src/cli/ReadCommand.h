#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `wenzo-cli read IMAGE.bmp [--annotate OUT.bmp]`: finds the game in a screenshot and reads it as the
// program would. Returns the process exit status: 0 read, 2 bad usage, unreadable image or no game.
int RunReadCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

void PrintReadUsage(std::ostream& out);
