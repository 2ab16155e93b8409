/*
 * Runs the glyphs command in-process on the fixture picture, which holds one 2 in the counters'
 * ink and one in red. It checks how many ready table entries each option set prints and which
 * arguments and images are refused with which status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GlyphsCommandFixture.h"

namespace {

TEST_F(GlyphsCommand, PrintsOneReadyEntryPerGlyphTheSetDoesNotKnow) {
    struct Case {
        const char* name;
        std::string options;
        int lines;
    };
    // Set 2001 knows the token 2, so nothing is printed. The default ink sees only the first 2,
    // while --colour with tolerance 0 sees only the red one. The rectangle from column 15 holds
    // only the red 2, which the default ink ignores.
    const Case cases[] = {
        {"the token set knows the 2", "--set 2001", 0},
        {"the score set does not", "--set 2002", 1},
        {"set 0 knows nothing", "--set 0", 1},
        {"another ink picks the other 2", "--set 0 --colour C80000 --tolerance 0", 1},
        {"the rectangle limits the read", "--set 0 --rect 15,0,39,19", 0},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dumps);
        // --rect is required (its absence gives status 2), so the whole picture is added unless
        // the case names its own rectangle.
        const std::string rect = c.options.find("--rect") == std::string::npos ? " --rect 0,0,39,19" : "";
        const Outcome o = RunCli("'" + image + "' " + c.options + rect + " --dump-dir '" + dumps + "'");
        EXPECT_EQ(o.status, 0) << c.name;
        int lines = 0;
        // Each printed entry line holds "case 0x" once, so counting those occurrences counts
        // entries.
        for (std::size_t at = o.out.find("case 0x"); at != std::string::npos; at = o.out.find("case 0x", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.lines) << c.name << "\n" << o.out;
        // The first dump file exists exactly when an entry was printed.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::path(dumps) / "new_lett_1.bmp"), c.lines > 0) << c.name;
    }
    const Outcome o = RunCli("'" + image + "' --set 0 --rect 0,0,39,19 --dump-dir '" + dumps + "'");
    // The printed runs begin with the token 2's first two rows, 3,5,3 and 2,1,5,1,2, each closed
    // by 0.
    EXPECT_NE(o.out.find(" ; ,3,5,3,0,2,1,5,1,2,0,"), std::string::npos) << o.out;
}

TEST_F(GlyphsCommand, BadArgumentsAndBadImagesAreRefused) {
    { std::ofstream(dumpFolder / "broken.bmp") << "BM not really a bitmap"; }
    const std::string broken = (dumpFolder / "broken.bmp").string();
    const std::string missing = (dumpFolder / "missing.bmp").string();
    struct Case {
        const char* name;
        std::string args;
        int status;
    };
    // Status 2 marks usage errors, 1 an image that cannot be read, and 0 help.
    const Case cases[] = {
        {"no arguments", "", 2},
        {"no rectangle", "'" + image + "' --set 2001", 2},
        {"no set", "'" + image + "' --rect 0,0,9,9", 2},
        {"rectangle upside down", "'" + image + "' --set 2001 --rect 0,9,9,0", 2},
        {"rectangle with three values", "'" + image + "' --set 2001 --rect 0,0,9", 2},
        {"colour not hexadecimal", "'" + image + "' --set 2001 --rect 0,0,9,9 --colour 12G86A", 2},
        {"tolerance out of range", "'" + image + "' --set 2001 --rect 0,0,9,9 --tolerance 300", 2},
        {"unknown option", "'" + image + "' --set 2001 --rect 0,0,9,9 --fast", 2},
        {"missing image", "'" + missing + "' --set 2001 --rect 0,0,9,9", 1},
        {"broken image", "'" + broken + "' --set 2001 --rect 0,0,9,9", 1},
        {"help", "--help", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunCli(c.args).status, c.status) << c.name;
    }
    // None of the refused runs created the dump folder, so each refusal happens before anything is
    // written.
    EXPECT_FALSE(std::filesystem::exists(dumps));
}

}  // namespace
