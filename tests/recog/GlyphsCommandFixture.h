#pragma once

// The glyphs command run in this process on a small picture with two 2s, one in the counters' ink
// and one in red.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GlyphFixtures.h"
#include "cli/GlyphsCommand.h"
#include "pixels/BmpFile.h"

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The command as wenzo-cli runs it, in this process: arguments split at spaces, quotes removed.
inline Outcome RunCli(const std::string& args) {
    std::vector<std::string> argv;
    std::istringstream words(args);
    std::string word;
    while (words >> word) {
        std::erase(word, '\'');
        argv.push_back(word);
    }
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    Outcome outcome;
    outcome.status = RunGlyphsCommand(argv, in, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

class GlyphsCommand : public RecogTest {
protected:
    GlyphsCommand() {
        Bitmap picture = Paper(40, 20);
        PaintRuns(picture, 3, 2, kTokenTwo);
        PaintRuns(picture, 16, 2, kTokenTwo, ColourRefToRgb(MakeColourRef(200, 0, 0)));
        image = (dumpFolder / "two.bmp").string();
        EXPECT_TRUE(SaveBitmapAsBmp(&picture, image));
        dumps = (dumpFolder / "dumps").string();
    }
    std::string image;
    std::string dumps;
};
