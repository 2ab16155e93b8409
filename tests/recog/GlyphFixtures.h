#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "UniqueTempDir.h"
#include "pixels/Capture.h"
#include "pixels/Rgb.h"
#include "platform/Bitmap.h"
#include "platform/sim/SimDesktop.h"
#include "recog/GlyphTable.h"
#include "recog/TextRecog.h"

// The counters' ink (18, 72, 106) and paper, as COLORREF values and as bitmap pixels.
inline constexpr uint32_t kInk = MakeColourRef(18, 72, 106);
inline constexpr uint32_t kPaper = MakeColourRef(255, 255, 255);
inline constexpr uint32_t kInkRgb = ColourRefToRgb(kInk);
inline constexpr uint32_t kPaperRgb = 0xFFFFFF;

// Rows of runs, background first, as the table stores a glyph.
using GlyphRows = std::vector<std::vector<int>>;

inline int RowWidth(const std::vector<int>& row) {
    int width = 0;
    for (int run : row) width += run;
    return width;
}

// Paints the runs with their top-left at (x0, y0); background runs are left as they are.
inline void PaintRuns(Bitmap& image, int x0, int y0, const GlyphRows& rows, uint32_t ink = kInkRgb) {
    for (std::size_t y = 0; y < rows.size(); ++y) {
        int x = x0;
        bool text = false;
        for (int run : rows[y]) {
            for (int k = 0; k < run; ++k, ++x)
                if (text) image.SetPixel(x, y0 + static_cast<int>(y), ink);
            text = !text;
        }
    }
}

inline Bitmap Paper(int width, int height) {
    Bitmap image(width, height, 24);
    image.Fill(kPaperRgb);
    return image;
}

// A glyph image exactly as wide and high as its runs.
inline Bitmap GlyphImage(const GlyphRows& rows) {
    int width = 0;
    for (const auto& row : rows) width = std::max(width, RowWidth(row));
    Bitmap image = Paper(width, static_cast<int>(rows.size()));
    PaintRuns(image, 0, 0, rows);
    return image;
}

struct TableEntry {
    char character = 0;
    GlyphRows rows;
};

// The entries of one set of the committed table, in table order.
inline std::vector<TableEntry> SetEntries(int set) {
    std::vector<TableEntry> entries;
    const auto table = GlyphTableView();
    std::size_t k = 0;
    while (k < table.size() && table[k] != set) ++k;
    k += 3;
    TableEntry entry;
    std::vector<int> row;
    for (; k < table.size() && table[k] != kGlyphSetEnd; ++k) {
        if (table[k] > 0) {
            row.push_back(table[k]);
        } else if (table[k] == 0) {
            entry.rows.push_back(row);
            row.clear();
        } else {
            entry.character = DecodeGlyphCharacter(table[k]);
            entries.push_back(entry);
            entry = {};
        }
    }
    return entries;
}

// The digit 2 of the token face, as the table's first entry holds it.
inline const GlyphRows kTokenTwo = {{3, 5, 3}, {2, 1, 5, 1, 2}, {8, 2, 1}, {9, 1, 1}, {9, 1, 1}, {8, 1, 2}, {8, 1, 2},
                                    {7, 1, 3}, {6, 1, 4},       {5, 1, 5}, {4, 1, 6}, {3, 1, 7}, {1, 1, 9}, {1, 9, 1}};

// A simulated desktop as the platform; the picture under test is the game window's snapshot, and
// dumps go to a fresh temporary folder.
class RecogTest : public testing::Test {
protected:
    static constexpr WindowHandle kGameWindow = 4242;

    RecogTest() : desktop({320, 200}) {
        SetCurrentPlatform(&desktop);
        dumpFolder = MakeUniqueTempDir("wenzo-recog-");
        TextRecog::SetDumpFolder(dumpFolder.string());
    }
    ~RecogTest() override {
        TextRecog::SetDumpFolder({});
        SetCurrentPlatform(nullptr);
        WindowSnapshot.reset();
        ColourTolerance = 2;
        std::error_code ec;
        std::filesystem::remove_all(dumpFolder, ec);
    }

    void Show(const Bitmap& picture) { WindowSnapshot = std::make_unique<Bitmap>(picture); }

    // Reads the whole snapshot as the counters do: white paper, tolerance 25, step 1, trimmed rows.
    std::string ReadAll(int set, bool dump = false, bool trim = true) {
        recog.Init(kGameWindow, set);
        return recog.ReadText(0, 0, WindowSnapshot->Width() - 1, WindowSnapshot->Height() - 1, kInk, kPaper, dump, 25,
                              1, trim);
    }

    SimDesktop desktop;
    TextRecog recog;
    std::filesystem::path dumpFolder;
};
