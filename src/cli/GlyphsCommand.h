#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `wenzo-cli glyphs IMAGE.bmp --set ID --rect L,T,R,B [--colour RRGGBB] [--background RRGGBB]
// [--tolerance N] [--dump-dir DIR]`: reads the rectangle of a screenshot with the glyph recogniser,
// dumping every glyph the set does not know, and prints the dump log lines (ready glyph-table
// entries). Set 0 knows no glyph, so every distinct glyph of the rectangle is dumped.
// Returns the process exit status: 0 done, 1 unreadable image, 2 bad usage.
int RunGlyphsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

void PrintGlyphsUsage(std::ostream& out);
