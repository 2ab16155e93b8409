/*
 * Checks that the committed glyph table is exactly what the glyphs command derives from the
 * practice faces, and that its sets hold the listed entries, sizes and limits. FormSheet lays one
 * set's forms out on a single picture. DerivedSets saves that picture as BMP, runs the built
 * wenzo-cli with set 0 through a shell pipe, and turns each dump log line's runs into a table
 * entry. The first test joins the sets in TableForms order and compares them with GlyphTableView;
 * on a mismatch, TableSource writes the derived table as source text. The second test finds each
 * set's header by its id and checks the limits and the rows and columns of every entry.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GlyphFixtures.h"
#include "GlyphForms.h"
#include "pixels/BmpFile.h"

namespace {

// Gives the value that takes the place of an entry's closing -1. Digit 0 maps to kGlyphCodeZero
// because negating 0 would give 0, which already ends each row in a signature; any other digit
// maps to its negation, so 7 gives -7.
int32_t CharacterCode(int digit) {
    return digit == 0 ? kGlyphCodeZero : -digit;
}

// The forms of one set side by side on paper, two blank columns apart, bottoms on one row, with a
// blank row above and two below (the reader does not search a rectangle's last row).
Bitmap FormSheet(const GlyphSetForms& set) {
    // Two blank columns form the left margin, and each form adds its own width plus two more. For
    // forms 11 and 13 wide, width is 2 + 13 + 15 = 30.
    int width = 2;
    int height = 0;
    std::vector<practice::Glyph> glyphs;
    for (const GlyphForm& form : set.forms) {
        glyphs.push_back(FormGlyph(form));
        width += glyphs.back().width + 2;
        height = std::max(height, glyphs.back().height);
    }
    // Three extra rows: one blank row above the tallest form and two below it.
    Bitmap sheet = Paper(width, height + 3);
    int x = 2;
    for (const practice::Glyph& g : glyphs) {
        for (int y = 0; y < g.height; ++y)
            for (int gx = 0; gx < g.width; ++gx)
                if (g.Ink(gx, y)) sheet.SetPixel(x + gx, height - g.height + 1 + y, kInkRgb);
        x += g.width + 2;
    }
    return sheet;
}

// Runs the built executable through the shell with stderr discarded and returns everything it
// wrote to stdout. If popen fails, the result is an empty string. The program path is
// single-quoted, and callers must quote their own paths in `arguments`.
std::string RunCli(const std::string& arguments) {
    std::string output;
    const std::string command = std::string("'") + WENZO_CLI_PATH + "' " + arguments + " 2>/dev/null";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        ::pclose(pipe);
    }
    return output;
}

// The table as `wenzo-cli glyphs` derives it: each set's sheet read against no glyph set, so that
// every form is dumped; each log line's signature, its -1 replaced by the form's character code, is
// the entry.
std::vector<std::vector<int32_t>> DerivedSets(const std::filesystem::path& folder) {
    std::vector<std::vector<int32_t>> sets;
    for (const GlyphSetForms& set : TableForms()) {
        const Bitmap sheet = FormSheet(set);
        // Each set gets its own sheet and dump folder, named by its id, so one set's files cannot
        // overwrite another's.
        const std::string image = (folder / ("sheet-" + std::to_string(set.id) + ".bmp")).string();
        EXPECT_TRUE(SaveBitmapAsBmp(&sheet, image));
        const std::string dumps = (folder / ("dumps-" + std::to_string(set.id))).string();
        const std::string output =
            RunCli("glyphs '" + image + "' --set 0 --rect 0,0," + std::to_string(sheet.Width() - 1) + "," +
                   std::to_string(sheet.Height() - 1) + " --dump-dir '" + dumps + "'");
        // The header holds id, mismatch limit and row-difference limit, the three values the
        // second test reads at header[0..2].
        std::vector<int32_t> values = {set.id, set.maxMismatches, set.maxRowDifferences};
        std::istringstream lines(output);
        std::string line;
        std::size_t form = 0;
        while (std::getline(lines, line)) {
            // Only lines that hold runs carry " ; ,", and all other output is skipped. Skipping
            // four characters drops the leading comma, so the first value read is the first run.
            const std::size_t start = line.find(" ; ,");
            if (start == std::string::npos) continue;
            std::istringstream runs(line.substr(start + 4));
            std::string value;
            while (std::getline(runs, value, ',')) {
                const int32_t v = std::stoi(value);
                // The nth dump line is paired with the nth form, which assumes the lines come in
                // the forms' order. The bound keeps any extra line from indexing past the forms;
                // such a line keeps its -1.
                values.push_back(v == -1 && form < set.forms.size() ? CharacterCode(set.forms[form].digit) : v);
            }
            ++form;
        }
        EXPECT_EQ(form, set.forms.size()) << "set " << set.id << ": one dump line per form";
        // Every set is closed by kGlyphSetEnd, the same marker the committed table ends with.
        values.push_back(kGlyphSetEnd);
        sets.push_back(values);
    }
    return sets;
}

// Formats the sets as initializer text: a header line, then one line per entry broken after each
// negative value (the character code closing the entry). The set end therefore lands on its own
// line.
std::string TableSource(const std::vector<std::vector<int32_t>>& sets) {
    std::ostringstream out;
    for (const auto& set : sets) {
        out << "    " << set[0] << ", " << set[1] << ", " << set[2] << ",\n    ";
        for (std::size_t k = 3; k + 1 < set.size(); ++k) {
            out << set[k] << ',';
            if (set[k] < 0) out << "\n    ";
        }
        out << set.back() << ",\n";
    }
    return out.str();
}

TEST(GlyphTable, IsWhatTheGlyphsToolDerivesFromThePracticeFaces) {
    // A unique temporary folder keeps concurrent runs apart. It is removed with an error_code
    // overload so that a failed removal does not throw.
    const std::filesystem::path folder = MakeUniqueTempDir("wenzo-glyphs-");
    const auto sets = DerivedSets(folder);
    std::vector<int32_t> derived;
    for (const auto& set : sets) derived.insert(derived.end(), set.begin(), set.end());
    // The comparison is flat, element by element, so the order of the sets matters as well as
    // their contents.
    const std::vector<int32_t> committed(GlyphTableView().begin(), GlyphTableView().end());
    if (derived != committed) {
        const std::filesystem::path out = std::filesystem::path(WENZO_BINARY_DIR) / "GlyphTable.derived.inc";
        // The regenerated fragment goes to the build folder, where it can be inspected or copied
        // over the committed table.
        std::ofstream(out) << TableSource(sets);
        ADD_FAILURE() << "the committed table differs from the derived one, written to " << out;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(GlyphTable, SetsEntriesAndSizesAreAsListed) {
    struct Size {
        char character;
        int rows, columns;
    };
    struct Case {
        int set;
        std::vector<Size> entries;
    };
    const Case cases[] = {
        {2001,
         {{'2', 14, 11},
          {'0', 15, 13},
          {'6', 15, 12},
          {'8', 15, 12},
          {'6', 15, 12},
          {'4', 15, 13},
          {'5', 15, 11},
          {'1', 14, 4},
          {'9', 15, 12},
          {'3', 15, 10},
          {'7', 15, 11}}},
        {2002, {{'1', 16, 6},  {'0', 16, 13}, {'0', 16, 13}, {'6', 16, 12}, {'5', 16, 11}, {'5', 16, 11},
                {'9', 17, 12}, {'9', 17, 12}, {'9', 17, 11}, {'3', 16, 10}, {'3', 16, 10}, {'7', 16, 11},
                {'7', 16, 11}, {'2', 16, 12}, {'2', 16, 11}, {'6', 16, 12}, {'4', 16, 12}, {'4', 16, 9},
                {'8', 17, 11}, {'0', 11, 8},  {'1', 11, 6},  {'2', 11, 8},  {'3', 11, 8},  {'4', 11, 8},
                {'5', 11, 8},  {'6', 11, 8},  {'7', 11, 8},  {'8', 11, 8},  {'9', 11, 8}}},
        {2003,
         {{'7', 13, 9},
          {'1', 12, 6},
          {'0', 13, 8},
          {'5', 13, 9},
          {'3', 13, 8},
          {'8', 13, 8},
          {'6', 13, 8},
          {'2', 13, 9},
          {'4', 13, 10},
          {'9', 13, 8},
          {'5', 13, 9},
          {'1', 13, 7},
          {'1', 13, 7}}},
    };
    const auto table = GlyphTableView();
    for (const Case& c : cases) {
        // The header is the first element equal to the set id; header[1] and header[2] are its two
        // limits.
        const auto header = std::find(table.begin(), table.end(), c.set);
        ASSERT_NE(header, table.end()) << c.set;
        // Only set 2001 has limits 8 and 4; the others have 2 and 0.
        // MatchGlyph.TheSetsLimitsDecide probes these same limits.
        EXPECT_EQ(header[1], c.set == 2001 ? 8 : 2) << c.set;
        EXPECT_EQ(header[2], c.set == 2001 ? 4 : 0) << c.set;
        const std::vector<TableEntry> entries = SetEntries(c.set);
        ASSERT_EQ(entries.size(), c.entries.size()) << c.set;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            EXPECT_EQ(entries[k].character, c.entries[k].character) << c.set << " entry " << k;
            EXPECT_EQ(static_cast<int>(entries[k].rows.size()), c.entries[k].rows) << c.set << " entry " << k;
            for (const auto& row : entries[k].rows)
                EXPECT_EQ(RowWidth(row), c.entries[k].columns) << c.set << " entry " << k;
        }
    }
    // Ties the shared kTokenTwo fixture to set 2001's first entry, so a table change that alters
    // it fails here.
    EXPECT_EQ(SetEntries(2001).front().rows, kTokenTwo);
    EXPECT_EQ(table.back(), kGlyphSetEnd);
}

}  // namespace
