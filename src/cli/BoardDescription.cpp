/*
 * Reads a line-based text board into a BoardDescription and writes it onto the process-wide engine
 * board. Parse works line by line: a '#' starts a comment, and the first word picks anchor,
 * launcher, shift, snapshot or a grid row. Each keyword may appear once. Anchor, launcher and
 * exactly twelve grid rows are required, while shift and snapshot keep their defaults when absent.
 * ApplyToBoard then places one piece for each non-empty cell, relative to the anchor.
 */
#include "cli/BoardDescription.h"

#include <charconv>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/BoardState.h"
#include "layout/GameLayout.h"

namespace {

// Keeps every coordinate the engine derives from the anchor well inside 32-bit arithmetic.
constexpr int32_t kMaxAnchor = 100000;
// Caps each raw line before comments are stripped, so an overlong comment also fails.
constexpr std::size_t kMaxLineLength = 4096;

// Splits on whitespace; runs of blanks yield no empty words.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// Accepts only a whole-word decimal within [low, high]: '12x', '+5' and out-of-range values fail
// and leave value untouched.
bool ParseInt(const std::string& word, int32_t low, int32_t high, int32_t& value) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || v < low || v > high) {
        return false;
    }
    value = v;
    return true;
}

bool IsCell(char c) {
    return c == '.' || (c >= '1' && c <= '9');
}

}  // namespace

std::optional<BoardDescription> BoardDescription::Parse(std::istream& in, ParseError& error) {
    BoardDescription board;
    bool haveAnchor = false;
    bool haveLauncher = false;
    bool haveShift = false;
    bool haveSnapshot = false;
    int rows = 0;
    int lineNumber = 0;
    std::string raw;

    auto fail = [&](std::string message) -> std::optional<BoardDescription> {
        error = {lineNumber, std::move(message)};
        return std::nullopt;
    };

    while (std::getline(in, raw)) {
        ++lineNumber;
        if (raw.size() > kMaxLineLength) {
            return fail("line too long");
        }
        std::string_view line = raw;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const std::string& key = words[0];
        // A line whose first word starts with '.' or a digit is a grid row; a word like '1abc' is
        // then read as cells and fails on 'a'.
        if (IsCell(key[0])) {
            if (rows == kRows) {
                return fail("more than 12 grid rows");
            }
            int column = 0;
            for (char c : line) {
                // Blanks between cells are skipped, so '. . 1 2 . . . . .' and '..12.....' both
                // give the row 0,0,1,2,0,0,0,0,0.
                if (c == ' ' || c == '\t' || c == '\r') {
                    continue;
                }
                if (!IsCell(c)) {
                    return fail(std::string("grid row holds '") + c + "'; cells are '.' or a kind 1-9");
                }
                if (column == kColumns) {
                    return fail("grid row has more than 9 cells");
                }
                board.kinds[rows][column++] = c == '.' ? 0 : c - '0';
            }
            if (column != kColumns) {
                return fail("grid row has " + std::to_string(column) + " cells, expected 9");
            }
            ++rows;
        } else if (key == "anchor") {
            if (haveAnchor) {
                return fail("anchor given twice");
            }
            if (words.size() != 3 || !ParseInt(words[1], 0, kMaxAnchor, board.anchorX) ||
                !ParseInt(words[2], 0, kMaxAnchor, board.anchorY)) {
                return fail("expected 'anchor X Y' with X and Y from 0 to " + std::to_string(kMaxAnchor));
            }
            haveAnchor = true;
        } else if (key == "launcher") {
            if (haveLauncher) {
                return fail("launcher given twice");
            }
            if (words.size() != 2 || !ParseInt(words[1], 0, 9, board.launcherKind)) {
                return fail("expected 'launcher K' with K from 0 (not recognised) to 9");
            }
            haveLauncher = true;
        } else if (key == "shift") {
            if (haveShift) {
                return fail("shift given twice");
            }
            if (words.size() != 2 || (words[1] != "odd" && words[1] != "even")) {
                return fail("expected 'shift odd' or 'shift even'");
            }
            board.oddRowsShifted = words[1] == "odd";
            haveShift = true;
        } else if (key == "snapshot") {
            if (haveSnapshot) {
                return fail("snapshot given twice");
            }
            // Exactly eight characters, each 'X' or '.', such as 'XX......'.
            if (words.size() != 2 || words[1].size() != 8 || words[1].find_first_not_of("X.") != std::string::npos) {
                return fail("expected 'snapshot' and 8 characters of 'X' or '.'");
            }
            board.snapshot = words[1];
            haveSnapshot = true;
        } else {
            return fail("unknown line '" + key + "'; expected anchor, launcher, shift, snapshot or a grid row");
        }
    }

    ++lineNumber;
    if (!haveAnchor) {
        return fail("end of input without 'anchor X Y'");
    }
    if (!haveLauncher) {
        return fail("end of input without 'launcher K'");
    }
    if (rows != kRows) {
        return fail("end of input after " + std::to_string(rows) + " of 12 grid rows");
    }
    return board;
}

void BoardDescription::ApplyToBoard() const {
    BoardState& board = Board();
    // Geometry comes from the anchor first, and old pieces are dropped so that only this grid's
    // cells remain, added row by row, left to right.
    board.SetGeometry(anchorX, anchorY);
    board.pieces.clear();
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            if (kinds[i][j] != 0) {
                // The centre offset depends on oddRowsShifted, so the same column lands at a
                // different x on shifted and unshifted rows.
                const GameLayout::Offset c = GameLayout::CellCentre(i, j, oddRowsShifted);
                board.pieces.emplace_back(anchorX + c.dx, anchorY + c.dy, kinds[i][j]);
            }
        }
    }
    // The launcher piece takes launcherKind (0 meaning not recognised) at the fixed launcher
    // offset from the anchor.
    board.currentPiece =
        Ball(anchorX + GameLayout::kLauncher.dx, anchorY + GameLayout::kLauncher.dy, launcherKind);
}
