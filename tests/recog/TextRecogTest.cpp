/*
 * Tests the text recogniser across four areas. ReadText reads regions into strings, with '.' for
 * each glyph no entry matches. MatchGlyph matches single glyphs against a set's entries within
 * that set's mismatch and row-difference limits. ToNumber turns text into a clamped number, and
 * dumping saves unknown glyphs as BMP files plus log lines that are ready table entries. Each
 * TEST_F starts from RecogTest, and ReadAll reads the shown picture with a given set.
 * EntrySignature and Bend build expected signatures and entries bent by a counted number of
 * mismatches or row differences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "GlyphFixtures.h"
#include "pixels/BmpFile.h"
#include "pixels/Signature.h"

namespace {

// Builds the signature a glyph drawn from these rows should have: each row's runs followed by 0,
// then -1 at the end. For example, rows {1,1,1},{1,1,1} give 1,1,1,0,1,1,1,0,-1.
std::vector<int32_t> EntrySignature(const GlyphRows& rows) {
    std::vector<int32_t> signature;
    for (const auto& row : rows) {
        signature.insert(signature.end(), row.begin(), row.end());
        signature.push_back(0);
    }
    signature.push_back(-1);
    return signature;
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Glyph rows bent away from an entry: `mismatches` rows get one run that differs by 2 (the first
// run shrinks by 2, the next two grow by 1), `rowDifferences` rows get one run more (a pixel of ink
// split off the end of the last background run, which shrinks by 1).
GlyphRows Bend(GlyphRows rows, int mismatches, int rowDifferences) {
    for (auto& row : rows) {
        // A row needs three runs and a first run of at least 3, so that run can lose 2 and still
        // be at least 1. The total width is kept: {3,5,3} becomes {1,6,4}.
        if (mismatches > 0 && row.size() >= 3 && row[0] >= 3) {
            row[0] -= 2;
            row[1] += 1;
            row[2] += 1;
            --mismatches;
        }
    }
    for (auto& row : rows) {
        // Rows begin with a background run, so an odd count means the row also ends with one.
        // {3,5,3} becomes {3,5,2,1}: the width is kept, a fourth run appears, and the even count
        // stops the same row from being split again.
        if (rowDifferences > 0 && row.size() % 2 == 1 && row.back() >= 2) {
            row.back() -= 1;
            row.push_back(1);
            --rowDifferences;
        }
    }
    // These checks flag entries too short for the requested bends, so a passing case cannot owe
    // its pass to fewer bends than asked for.
    EXPECT_EQ(mismatches, 0) << "the entry has too few rows to bend";
    EXPECT_EQ(rowDifferences, 0) << "the entry has too few rows to bend";
    return rows;
}

using ReadText = RecogTest;
using MatchGlyph = RecogTest;
using DumpGlyph = RecogTest;

// A region with no ink gives empty text rather than '.', and empty text converts to 0.
TEST_F(ReadText, RegionWithoutInkReadsAsEmptyTextAndZero) {
    Show(Paper(69, 17));
    const std::string text = ReadAll(2001);
    EXPECT_EQ(text, "");
    EXPECT_EQ(TextRecog::ToNumber(text), 0);
}

TEST_F(ReadText, TheTableEntryOfTheTokenTwoReadsAsTwo) {
    Bitmap picture = Paper(40, 17);
    PaintRuns(picture, 4, 1, kTokenTwo);
    Show(picture);
    EXPECT_EQ(ReadAll(2001), "2");

    recog.Init(kGameWindow, 2001);
    const Bitmap glyph = GlyphImage(kTokenTwo);
    // A glyph drawn from an entry's rows has exactly that entry's signature, which ties GlyphImage
    // to the table's format.
    EXPECT_EQ(TextRecog::GlyphSignature(&glyph, kPaper), EntrySignature(kTokenTwo));
}

TEST_F(ReadText, GlyphsAreSplitAtBlankColumnsOnly) {
    struct Case {
        const char* name;
        int secondAt;  // left of the second glyph's runs; the first's runs start at 2
        std::string expected;
    };
    // The runs carry a blank column on each side: at 12 the two glyphs share one blank column, at
    // 11 their ink touches.
    const Case cases[] = {
        {"one blank column apart", 12, "22"}, {"two blank columns apart", 13, "22"}, {"touching", 11, "."}};
    for (const Case& c : cases) {
        Bitmap picture = Paper(40, 16);
        PaintRuns(picture, 2, 1, kTokenTwo);
        PaintRuns(picture, c.secondAt, 1, kTokenTwo);
        Show(picture);
        // Touching ink leaves no blank column between the two 2s, so they are read as one wide
        // glyph that matches nothing.
        EXPECT_EQ(ReadAll(2001), c.expected) << c.name;
    }
}

TEST_F(ReadText, GlyphsTouchingTheRegionsEdgesAreLeftOut) {
    struct Case {
        const char* name;
        std::vector<int> lefts;
        std::string expected;
    };
    // The picture is 36 wide; runs at -1 put ink in column 0, runs at 25 put ink in column 34 and a
    // blank column at 35, runs at 26 put ink in the last column.
    const Case cases[] = {{"ink in the first column is never found", {-1, 12}, "2"},
                          {"ink in the last column ends the text", {2, 26}, "2"},
                          {"a blank column on each side is enough", {2, 25}, "22"}};
    for (const Case& c : cases) {
        Bitmap picture = Paper(36, 16);
        for (int left : c.lefts) PaintRuns(picture, left, 1, kTokenTwo);
        Show(picture);
        EXPECT_EQ(ReadAll(2001), c.expected) << c.name;
    }
}

TEST_F(ReadText, TrimmedRowsCutTheGlyphToItsInk) {
    Bitmap picture = Paper(30, 20);
    PaintRuns(picture, 3, 3, kTokenTwo);
    Show(picture);
    // With trimming, the 20-row region is cut to the 2's 14 rows of ink; without it, the glyph
    // keeps all 20 rows.
    EXPECT_EQ(ReadAll(2001, false, true), "2");
    EXPECT_EQ(ReadAll(2001, false, false), ".") << "20 rows match no 14-row entry";
}

TEST_F(ReadText, InkOnlyInTheLastRowIsNotSeenByTheTrim) {
    Bitmap picture = Paper(30, 17);
    // The ink lies only in row 16, the last of 17 rows. Its columns still make a glyph, so the
    // read gives '.' rather than empty text.
    for (int x = 5; x < 9; ++x) picture.SetPixel(x, 16, kInkRgb);
    Show(picture);
    EXPECT_EQ(ReadAll(2001), ".");
}

TEST_F(ReadText, AGlyphWithABlankRowInsideIsOneGlyph) {
    GlyphRows split = kTokenTwo;
    // Row 6 becomes one 11-wide background run, a blank row inside the glyph. The read still
    // yields a single character, because glyphs are split only at blank columns.
    split[6] = {11};
    Bitmap picture = Paper(30, 17);
    PaintRuns(picture, 3, 1, split);
    Show(picture);
    EXPECT_EQ(ReadAll(2001).size(), 1u);
}

TEST_F(ReadText, ASetTheTableDoesNotHoldKnowsNoGlyph) {
    Bitmap picture = Paper(30, 17);
    PaintRuns(picture, 3, 1, kTokenTwo);
    Show(picture);
    // None of these ids is a set in the table, so the 2 stays unknown under each of them.
    for (int set : {0, 8, 1999, 2000}) {
        EXPECT_EQ(ReadAll(set), ".") << "set " << set;
    }
}

TEST_F(ReadText, APalettedPictureReadsAsUnknownGlyphs) {
    // An 8-bit picture with palette index 0 as paper and 1 as ink. Even with dumping asked for,
    // the read gives '.' and writes no log line.
    Bitmap picture(30, 17, 8);
    picture.Palette()[0] = kPaperRgb;
    picture.Palette()[1] = kInkRgb;
    picture.Fill(0);
    PaintRuns(picture, 3, 1, kTokenTwo, 1);
    Show(picture);
    EXPECT_EQ(ReadAll(2001, true), ".");
    EXPECT_TRUE(TextRecog::DumpLogLines().empty());

    // The captured rectangle spans the 11×14 token 2 painted at 3,1, with inclusive corners. The
    // capture stays paletted, and MatchGlyph still gives '.'.
    const BitmapPtr glyph = CaptureRect(kGameWindow, 3, 1, 13, 14);
    ASSERT_TRUE(glyph);
    EXPECT_TRUE(glyph->IsPaletted());
    EXPECT_EQ(recog.MatchGlyph(glyph.get(), kInk, kPaper, 25), '.');
}

TEST_F(MatchGlyph, TheSetsLimitsDecide) {
    struct Case {
        const char* name;
        int set;
        char character;  // the set's first entry of it is bent
        int mismatches;
        int rowDifferences;
        bool passes;
    };
    // The limits are 8 mismatches and 4 row differences for 2001, and 2 and 0 for 2002. One more
    // of either makes the match fail.
    const Case cases[] = {
        {"2001: eight mismatches and four row differences pass", 2001, '2', 8, 4, true},
        {"2001: nine mismatches fail", 2001, '2', 9, 0, false},
        {"2001: five row differences fail", 2001, '2', 0, 5, false},
        {"2002: two mismatches pass", 2002, '7', 2, 0, true},
        {"2002: three mismatches fail", 2002, '7', 3, 0, false},
        {"2002: one row difference fails", 2002, '7', 0, 1, false},
    };
    for (const Case& c : cases) {
        const std::vector<TableEntry> entries = SetEntries(c.set);
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const TableEntry& e) { return e.character == c.character; });
        ASSERT_NE(found, entries.end()) << c.name;
        const TableEntry entry = *found;
        const Bitmap glyph = GlyphImage(Bend(entry.rows, c.mismatches, c.rowDifferences));
        recog.Init(kGameWindow, c.set);
        const char read = recog.MatchGlyph(&glyph, kInk, kPaper, 25);
        if (c.passes) {
            EXPECT_EQ(read, entry.character) << c.name;
        } else {
            // A failure may read as '.' or as some other character; either way it must not give
            // back the bent entry's character.
            EXPECT_NE(read, entry.character) << c.name;
        }
    }
}

TEST_F(MatchGlyph, RunsWithinOneOfTheEntryAreNoMismatch) {
    GlyphRows rows = kTokenTwo;
    for (auto& row : rows) {
        // This moves one column of background from the left of the glyph to the right, so each run
        // in these rows differs by at most 1. For kTokenTwo that changes 12 rows, more than 2001's
        // limit of 8 mismatches, yet the glyph still reads '2'. Set 2002 has no entry for this
        // shape, so it gives '.'.
        if (row.size() == 3 && row[0] >= 2 && row[2] >= 1) {
            row[0] -= 1;
            row[2] += 1;
        }
    }
    const Bitmap glyph = GlyphImage(rows);
    recog.Init(kGameWindow, 2002);
    EXPECT_EQ(recog.MatchGlyph(&glyph, kInk, kPaper, 25), '.');
    recog.Init(kGameWindow, 2001);
    EXPECT_EQ(recog.MatchGlyph(&glyph, kInk, kPaper, 25), '2');
}

TEST_F(MatchGlyph, AGlyphOneRowTallerThanEveryEntryIsUnknown) {
    for (int set : {2001, 2002, 2003}) {
        const std::vector<TableEntry> entries = SetEntries(set);
        ASSERT_FALSE(entries.empty());
        TableEntry tallest = entries.front();
        for (const TableEntry& e : entries)
            if (e.rows.size() > tallest.rows.size()) tallest = e;
        GlyphRows taller = tallest.rows;
        // Repeating the middle row makes the glyph one row taller than any entry. Since the
        // unchanged tallest entry reads as its own character, the '.' is due to height alone.
        taller.insert(taller.begin() + static_cast<std::ptrdiff_t>(taller.size() / 2), taller[taller.size() / 2]);
        const Bitmap glyph = GlyphImage(taller);
        recog.Init(kGameWindow, set);
        EXPECT_EQ(recog.MatchGlyph(&glyph, kInk, kPaper, 25), '.') << set;
        const Bitmap exact = GlyphImage(tallest.rows);
        EXPECT_EQ(recog.MatchGlyph(&exact, kInk, kPaper, 25), tallest.character) << set;
    }
}

TEST_F(MatchGlyph, InkOutsideTheToleranceIsNoGlyph) {
    Bitmap glyph = Paper(11, 14);
    PaintRuns(glyph, 0, 0, kTokenTwo, 0x2C486A);  // red 26 away from the ink
    recog.Init(kGameWindow, 2001);
    EXPECT_EQ(recog.MatchGlyph(&glyph, kInk, kPaper, 25), '.');
    // A null glyph also gives '.'.
    EXPECT_EQ(recog.MatchGlyph(nullptr, kInk, kPaper, 25), '.');
}

TEST(ToNumber, DigitsCountAndEverythingElseIsSkipped) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Only digits and a leading minus sign count; a minus later in the text is skipped, as in
    // "1-2". Results beyond the int32_t range are clamped to its maximum or minimum.
    const Case cases[] = {
        {"-12", -12},
        {"1.2", 12},
        {".", 0},
        {"1.5", 15},
        {"", 0},
        {"...", 0},
        {"007", 7},
        {"1-2", 12},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"2147483648", std::numeric_limits<int32_t>::max()},
        {"99999999999999999999999999", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-99999999999999999999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRecog::ToNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST_F(DumpGlyph, TheSameUnknownGlyphIsSavedOnceAndFileNumbersStayConsecutive) {
    // The picture holds two identical blocks and a bar. All three are unknown, but the second
    // block repeats the first, so only two files are saved and they are numbered 1 and 2 with no
    // gap.
    const GlyphRows block = {{1, 3, 1}, {1, 3, 1}, {1, 3, 1}};
    const GlyphRows bar = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    Bitmap picture = Paper(40, 10);
    PaintRuns(picture, 2, 2, block);
    PaintRuns(picture, 8, 2, block);
    PaintRuns(picture, 14, 2, bar);
    Show(picture);
    EXPECT_EQ(ReadAll(2001, true), "...");
    EXPECT_EQ(ReadAll(2001, true), "...") << "a second read dumps nothing new";

    const std::string prefix = TextRecog::DumpPrefix();
    EXPECT_TRUE(std::filesystem::exists(prefix + "1.bmp"));
    EXPECT_TRUE(std::filesystem::exists(prefix + "2.bmp"));
    EXPECT_FALSE(std::filesystem::exists(prefix + "3.bmp"));

    const BitmapPtr saved = ReadBmpFile(prefix + "2.bmp");
    ASSERT_TRUE(saved);
    const Bitmap expected = GlyphImage(bar);
    ASSERT_EQ(saved->Width(), expected.Width());
    ASSERT_EQ(saved->Height(), expected.Height());
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) EXPECT_EQ(saved->ColourAt(x, y), expected.ColourAt(x, y));

    uint32_t checksum = 0;
    // RegionSignature supplies the checksum that the log line prints after "case 0x".
    ASSERT_TRUE(RegionSignature(&expected, checksum));
    char first[64];
    std::snprintf(first, sizeof first, "case 0x%x: return 'new lett 2' ; ", checksum);
    ASSERT_EQ(TextRecog::DumpLogLines().size(), 2u);
    // The bar's four rows each give 1,1,1,0, and -1 ends the line.
    EXPECT_EQ(TextRecog::DumpLogLines()[1], std::string(first) + ",1,1,1,0,1,1,1,0,1,1,1,0,1,1,1,0,-1");
    // The debug log holds exactly the two dump lines, each ending in a newline.
    EXPECT_EQ(ReadFile(TextRecog::DebugLogPath()),
              TextRecog::DumpLogLines()[0] + "\n" + TextRecog::DumpLogLines()[1] + "\n");
}

TEST_F(DumpGlyph, TheLogLineIsAReadyTableEntry) {
    Bitmap picture = Paper(30, 17);
    PaintRuns(picture, 3, 1, kTokenTwo);
    Show(picture);
    EXPECT_EQ(ReadAll(2002, true), ".");
    ASSERT_EQ(TextRecog::DumpLogLines().size(), 1u);
    const std::string& line = TextRecog::DumpLogLines()[0];
    // Under 2002 the token 2 is unknown. Its line, after " ; ", is the 2's rows with 0 after each
    // and -1 at the end, ready to paste into the table.
    EXPECT_EQ(line.substr(line.find(" ; ") + 3),
              ",3,5,3,0,2,1,5,1,2,0,8,2,1,0,9,1,1,0,9,1,1,0,8,1,2,0,8,1,2,0,7,1,3,0,6,1,4,0,5,1,5,0,4,1,6,0,3,1,7,0,1,"
              "1,9,0,1,9,1,0,-1");
}

TEST_F(DumpGlyph, TheFirstLineOfARunReplacesTheOldLogAndMissingFoldersAreMade) {
    const std::filesystem::path folder = dumpFolder / "nested" / "unknown";
    TextRecog::SetDumpFolder(folder.string());
    // The folder is made here only so an old log can be planted in it; it is removed later to
    // check that a read creates it again.
    std::filesystem::create_directories(folder);
    std::ofstream(TextRecog::DebugLogPath()) << "old line\n";
    Bitmap picture = Paper(30, 17);
    PaintRuns(picture, 3, 1, kTokenTwo);
    Show(picture);
    ReadAll(2003, true);
    const std::string log = ReadFile(TextRecog::DebugLogPath());
    // The first dump line of a run replaces the old log instead of appending to it.
    EXPECT_EQ(log.find("old line"), std::string::npos);
    EXPECT_NE(log.find("'new lett 1'"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "new_lett_1.bmp"));

    std::filesystem::remove_all(folder);
    TextRecog::SetDumpFolder(folder.string());
    ReadAll(2003, true);
    EXPECT_TRUE(std::filesystem::exists(folder / "new_lett_1.bmp"));
}

TEST_F(DumpGlyph, NothingIsWrittenUnlessAReaderAsksForIt) {
    Bitmap picture = Paper(30, 17);
    PaintRuns(picture, 3, 1, kTokenTwo);
    Show(picture);
    EXPECT_EQ(ReadAll(2002, false), ".");
    // With dumping off, the read leaves the dump folder empty and records no log lines.
    EXPECT_TRUE(std::filesystem::is_empty(dumpFolder));
    EXPECT_TRUE(TextRecog::DumpLogLines().empty());
}

TEST(DumpPrefix, TheProgramPathIsCutBeforeItsLastCapitalR) {
    struct Case {
        const char* program;
        std::string folder;
    };
    // The program path is cut just before its last capital R, and "unknown" plus the separator is
    // added. "/opt/Wenzo/Release/wenzo" gives "/opt/Wenzo/unknown/". A path with no R, or an empty
    // one, gives the relative "unknown/".
    const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    const Case cases[] = {
        {"/opt/Wenzo/Release/wenzo", std::string("/opt/Wenzo/unknown") + sep},
        {"/home/RR/bin/Rx", std::string("/home/RR/bin/unknown") + sep},
        {"/usr/bin/wenzo", std::string("unknown") + sep},
        {"", std::string("unknown") + sep},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRecog::DumpFolderFor(c.program), c.folder) << c.program;
    }
}

}  // namespace
