/*
 * Builds the practice game's small pictures and glyph masks in code: plain-coloured marker and bar
 * pictures, digit glyphs for each face and a 5 x 7 label font. Rgb packs each colour into
 * 0x00RRGGBB as Picture expects. Every Glyph starts blank from MakeGlyph and gets its ink only
 * through Set, which drops pixels outside the glyph instead of writing them. DigitGlyph is the one
 * entry point for digits: it folds the digit into 0..9 and sends each face either to the
 * hand-drawn token shapes or to SegmentDigit with that face's size and stroke. FaceHeight gives
 * each face's tallest digit and LetterRows serves the label font.
 */
#include "PracticeArt.h"

#include <array>
#include <string>

namespace practice {

namespace {

// Packs three channels into 0x00RRGGBB; nothing masks them, so a value above 255 would spill into
// the next channel.
constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// One colour per row of the 998 marker's right-hand columns, read by row 0..22, so its length must
// equal that picture's height of 23.
constexpr std::array<uint32_t, 23> kMarkerGradient = {
    Rgb(250, 221, 2), Rgb(249, 220, 2), Rgb(248, 218, 2), Rgb(248, 217, 2), Rgb(247, 216, 1), Rgb(246, 215, 1),
    Rgb(245, 214, 1), Rgb(244, 213, 1), Rgb(243, 211, 1), Rgb(242, 210, 1), Rgb(241, 209, 1), Rgb(241, 208, 1),
    Rgb(240, 207, 1), Rgb(239, 206, 1), Rgb(238, 205, 1), Rgb(237, 203, 1), Rgb(236, 202, 1), Rgb(235, 201, 1),
    Rgb(235, 200, 1), Rgb(234, 199, 0), Rgb(233, 198, 0), Rgb(232, 196, 0), Rgb(231, 195, 0)};

// Row colours for the 183 bar's interior, read at y - 2: the bar has 27 rows with 2 border rows at
// top and bottom, which leaves exactly 23.
constexpr std::array<uint32_t, 23> kBarGradient = {
    Rgb(252, 224, 1), Rgb(251, 223, 1), Rgb(250, 221, 1), Rgb(249, 220, 1), Rgb(248, 219, 1), Rgb(247, 217, 1),
    Rgb(246, 216, 1), Rgb(245, 214, 1), Rgb(244, 213, 1), Rgb(243, 212, 1), Rgb(242, 210, 1), Rgb(241, 209, 1),
    Rgb(240, 207, 0), Rgb(239, 206, 0), Rgb(238, 205, 0), Rgb(237, 203, 0), Rgb(236, 202, 0), Rgb(235, 200, 0),
    Rgb(234, 199, 0), Rgb(233, 198, 0), Rgb(232, 196, 0), Rgb(231, 195, 0), Rgb(230, 193, 0)};

// Shared by the two left columns of markers 997 and 996 and by the border rows of both bars.
constexpr uint32_t kOrange = Rgb(255, 150, 0);
constexpr uint32_t kFlatYellow = Rgb(254, 226, 2);

// Returns a width x height mask with every pixel blank; the size_t cast keeps the product from
// overflowing int.
Glyph MakeGlyph(int width, int height) {
    Glyph g;
    g.width = width;
    g.height = height;
    g.ink.assign(static_cast<std::size_t>(width) * height, 0);
    return g;
}

// Ignores coordinates outside the glyph without a word, so drawing code may overshoot an edge.
void Set(Glyph& g, int x, int y) {
    if (x >= 0 && x < g.width && y >= 0 && y < g.height) g.ink[static_cast<std::size_t>(y) * g.width + x] = 1;
}

// The token face's 2, stroke for stroke (runs of background and ink per row, blank columns included).
Glyph TokenTwo() {
    // Each row alternates runs, starting with background; zeros pad short rows and end them early.
    // The runs cover 11 columns, counting one blank column on each side, so ink at run position x
    // is written at x - 1 in the 9-wide glyph. Example: row {3, 5, 3} leaves columns 0-2 blank and
    // inks columns 3-7, which are stored at 2-6.
    static const int kRuns[14][5] = {{3, 5, 3}, {2, 1, 5, 1, 2}, {8, 2, 1}, {9, 1, 1}, {9, 1, 1}, {8, 1, 2}, {8, 1, 2},
                                     {7, 1, 3}, {6, 1, 4},       {5, 1, 5}, {4, 1, 6}, {3, 1, 7}, {1, 1, 9}, {1, 9, 1}};
    Glyph g = MakeGlyph(9, 14);
    for (int y = 0; y < 14; ++y) {
        int x = 0;
        bool ink = false;
        for (int run : kRuns[y]) {
            // A padding zero means this row has fewer than five runs.
            if (run == 0) break;
            // x also advances through background runs; the trailing background run may push x - 1
            // past column 8, but nothing is set there.
            for (int k = 0; k < run; ++k, ++x)
                if (ink) Set(g, x - 1, y);
            ink = !ink;
        }
    }
    return g;
}

// The token face's other digits, drawn in the 2's one-pixel strokes. Seven-segment shapes in one-pixel
// strokes are too alike for the token set's loose matching (an 8 passes as the 0 before it), so these
// keep each digit clear of every entry tried before its own.
// clang-format off
const char* const kTokenDigits[10][15] = {
    {  // 0
        "...#####...",
        ".##.....##.",
        ".#.......#.",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        "#.........#",
        ".#.......#.",
        ".##.....##.",
        "...#####...",
    },
    {  // 1
        ".#",
        "##",
        ".#",
        ".#",
        ".#",
        ".#",
        ".#",
        ".#",
        ".#",
        ".#",
        ".#",
        ".#",
        ".#",
        ".#",
    },
    {},  // the 2 is TokenTwo
    {  // 3
        ".######.",
        "#......#",
        ".......#",
        ".......#",
        ".......#",
        "......#.",
        "..####..",
        "......#.",
        ".......#",
        ".......#",
        ".......#",
        ".......#",
        "#......#",
        "#......#",
        ".######.",
    },
    {  // 4
        ".......#...",
        "......##...",
        ".....#.#...",
        "....#..#...",
        "...#...#...",
        "..#....#...",
        ".#.....#...",
        "#......#...",
        "###########",
        ".......#...",
        ".......#...",
        ".......#...",
        ".......#...",
        ".......#...",
        ".......#...",
    },
    {  // 5
        "#########",
        "#........",
        "#........",
        "#........",
        "#........",
        "#.#####..",
        "##.....#.",
        "........#",
        "........#",
        "........#",
        "........#",
        "........#",
        "#.......#",
        ".#.....#.",
        "..#####..",
    },
    {  // 6
        "...#####..",
        "..#.......",
        ".#........",
        "#.........",
        "#.........",
        "#.........",
        "#..#####..",
        "#.#.....#.",
        "##.......#",
        "#........#",
        "#........#",
        "#........#",
        ".#.......#",
        "..#.....#.",
        "...#####..",
    },
    {  // 7
        "#########",
        "........#",
        ".......#.",
        ".......#.",
        "......#..",
        "......#..",
        ".....#...",
        ".....#...",
        "....#....",
        "....#....",
        "...#.....",
        "...#.....",
        "..#......",
        "..#......",
        "..#......",
    },
    {  // 8
        "..######..",
        ".#......#.",
        ".#......#.",
        ".#......#.",
        ".#......#.",
        "..#....#..",
        "...####...",
        "..#....#..",
        ".#......#.",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        ".#......#.",
        "..######..",
    },
    {  // 9
        "..#####...",
        ".#.....#..",
        "#.......#.",
        "#........#",
        "#........#",
        "#........#",
        ".#......##",
        "..######.#",
        ".........#",
        ".........#",
        ".........#",
        "........#.",
        ".......#..",
        "......#...",
        "..####....",
    },
};
// clang-format on

Glyph TokenDigit(int digit) {
    // Digit 2's entry is empty and its first row is null, so this function must not get a 2;
    // DigitGlyph sends 2 to TokenTwo.
    const char* const* rows = kTokenDigits[digit];
    // Aggregate initialisation leaves the unlisted rows null, so height is the number of strings
    // given: 15 for most digits, 14 for the 1.
    int height = 0;
    while (height < 15 && rows[height] != nullptr) ++height;
    // Width comes from the first row alone, so every row of a digit must have that same length.
    const int width = static_cast<int>(std::char_traits<char>::length(rows[0]));
    Glyph g = MakeGlyph(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#') Set(g, x, y);
    return g;
}

// Segment digits: a-g as on a seven-segment display, with rounded outer corners.
Glyph SegmentDigit(int digit, int width, int height, int stroke) {
    // One bit per segment, read below as: 0x01 top bar, 0x40 middle bar, 0x08 bottom bar, 0x02 and
    // 0x04 upper and lower right, 0x20 and 0x10 upper and lower left.
    static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    Glyph g = MakeGlyph(width, height);
    // Top row of the middle bar, centred. Example: height 11 with stroke 1 gives mid 5; height 16
    // with stroke 2 gives 7, so the bar covers rows 7-8.
    const int mid = (height - stroke) / 2;
    const uint8_t s = kSegments[digit];
    auto hbar = [&](int y0) {
        for (int y = y0; y < y0 + stroke; ++y)
            for (int x = 0; x < width; ++x) Set(g, x, y);
    };
    auto vbar = [&](int x0, int y0, int y1) {
        for (int x = x0; x < x0 + stroke; ++x)
            for (int y = y0; y <= y1; ++y) Set(g, x, y);
    };
    // The 1 ignores its segment bits. It gets a full-height right stroke plus a one-pixel diagonal
    // flag that starts at row 1 and runs left. Example: ScoreSmall, width 4 and stroke 1, inks
    // (2,1), (1,2) and (0,3).
    if (digit == 1) {
        vbar(width - stroke, 0, height - 1);
        for (int k = 0; k < width - stroke; ++k) Set(g, width - stroke - 1 - k, 1 + k);
        return g;
    }
    if (s & 0x01) hbar(0);
    if (s & 0x40) hbar(mid);
    if (s & 0x08) hbar(height - stroke);
    // Upper verticals run from the top through the middle bar's last row, and lower ones start at
    // its first row, so they overlap the middle bar and leave no gap.
    if (s & 0x02) vbar(width - stroke, 0, mid + stroke - 1);
    if (s & 0x04) vbar(width - stroke, mid, height - 1);
    if (s & 0x20) vbar(0, 0, mid + stroke - 1);
    if (s & 0x10) vbar(0, mid, height - 1);
    // Round the outer corners where two strokes meet, as a printed face would.
    auto clear = [&](int x, int y) { g.ink[static_cast<std::size_t>(y) * width + x] = 0; };
    // Only the single corner pixel is cleared, and only where both strokes that meet there were
    // drawn; clear writes directly, and corner coordinates always lie inside the glyph.
    if ((s & 0x01) && (s & 0x20)) clear(0, 0);
    if ((s & 0x01) && (s & 0x02)) clear(width - 1, 0);
    if ((s & 0x08) && (s & 0x10)) clear(0, height - 1);
    if ((s & 0x08) && (s & 0x04)) clear(width - 1, height - 1);
    return g;
}

// Height comes first and width second, matching the initialiser order in the tables below.
struct FaceSize {
    int height, width;  // ink size (the recogniser's sizes less the two blank columns)
};

// Sizes per digit 0..9.
constexpr FaceSize kScoreLargeSizes[10] = {{16, 11}, {16, 4},  {16, 10}, {16, 8}, {16, 10},
                                           {16, 9},  {16, 10}, {16, 9},  {17, 9}, {17, 10}};
// Read at the digit DigitGlyph has already folded into 0..9.
constexpr FaceSize kCaptionSizes[10] = {{13, 6}, {12, 4}, {13, 7}, {13, 6}, {13, 8},
                                        {13, 7}, {13, 6}, {13, 7}, {13, 6}, {13, 6}};

}  // namespace

// Any id other than 998, 997 or 996 gives an empty 0 x 0 Picture. The first two columns take a
// fixed orange, and the rest take a per-row gradient (998) or one flat colour (997 and 996, which
// also differ in width).
Picture MarkerPicture(int id) {
    Picture p;
    if (id == 998) {
        p = {7, 23, std::vector<uint32_t>(7 * 23)};
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 7; ++x) p.pixels[y * 7 + x] = x < 2 ? Rgb(238, 145, 12) : kMarkerGradient[y];
    } else if (id == 997 || id == 996) {
        const int w = id == 997 ? 6 : 7;
        p = {w, 25, std::vector<uint32_t>(static_cast<std::size_t>(w) * 25)};
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < w; ++x)
                p.pixels[y * w + x] = x < 2 ? kOrange : (id == 997 ? Rgb(242, 225, 78) : kFlatYellow);
    }
    return p;
}

// Any id other than 183 gets the flat yellow interior, so 184 and unknown ids look the same. Rows
// 0-1 and 25-26 form the orange border.
Picture BarPicture(int id) {
    Picture p{12, 27, std::vector<uint32_t>(12 * 27)};
    for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 12; ++x)
            p.pixels[y * 12 + x] = (y < 2 || y > 24) ? kOrange : (id == 183 ? kBarGradient[y - 2] : kFlatYellow);
    return p;
}

Glyph DigitGlyph(DigitFace face, int digit) {
    // Folds any int, negatives included, into 0..9. Example: -3 % 10 is -3, plus 10 is 7, so -3
    // draws a 7.
    digit = ((digit % 10) + 10) % 10;
    switch (face) {
        case DigitFace::Tokens:
            return digit == 2 ? TokenTwo() : TokenDigit(digit);
        case DigitFace::ScoreLarge:
            // The large score and caption faces use stroke 2 with per-digit sizes; the small score
            // face is 11 rows with stroke 1 and a narrower 1.
            return SegmentDigit(digit, kScoreLargeSizes[digit].width, kScoreLargeSizes[digit].height, 2);
        case DigitFace::ScoreSmall:
            return SegmentDigit(digit, digit == 1 ? 4 : 6, 11, 1);
        case DigitFace::Caption:
            return SegmentDigit(digit, kCaptionSizes[digit].width, kCaptionSizes[digit].height, 2);
    }
    // Reached only for an enum value outside the four listed, and gives an empty glyph.
    return {};
}

// Each value matches the tallest digit its face produces: token digits list up to 15 rows, the
// large score table peaks at 17, the small face is always 11 and the caption table peaks at 13.
int FaceHeight(DigitFace face) {
    switch (face) {
        case DigitFace::Tokens:
            return 15;
        case DigitFace::ScoreLarge:
            return 17;
        case DigitFace::ScoreSmall:
            return 11;
        case DigitFace::Caption:
            return 13;
    }
    // Returns 0 for an enum value outside the four listed.
    return 0;
}

// Returns a pointer to seven static row bytes that stays valid for the whole program. Lower-case
// letters fold to capitals, and any unlisted character gets the all-blank rows rather than null.
const uint8_t* LetterRows(char c) {
    static const uint8_t kBlank[7] = {0, 0, 0, 0, 0, 0, 0};
    static const uint8_t kLetters[26][7] = {
        {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
        {30, 17, 17, 17, 17, 17, 30}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
        {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
        {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
        {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
        {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
        {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
        {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
        {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31}};
    static const uint8_t kDigits[10][7] = {
        {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},    {14, 17, 1, 2, 4, 8, 31},   {31, 2, 4, 2, 1, 17, 14},
        {2, 6, 10, 18, 31, 2, 2},     {31, 16, 30, 1, 1, 17, 14}, {6, 8, 16, 30, 17, 17, 14}, {31, 1, 2, 4, 8, 8, 8},
        {14, 17, 17, 14, 17, 17, 14}, {14, 17, 17, 15, 1, 2, 12}};
    static const uint8_t kBang[7] = {4, 4, 4, 4, 4, 0, 4};
    static const uint8_t kDash[7] = {0, 0, 0, 31, 0, 0, 0};
    static const uint8_t kDot[7] = {0, 0, 0, 0, 0, 12, 12};
    static const uint8_t kColon[7] = {0, 12, 12, 0, 12, 12, 0};
    static const uint8_t kGreater[7] = {8, 4, 2, 1, 2, 4, 8};
    static const uint8_t kSlash[7] = {1, 1, 2, 4, 8, 16, 16};
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    switch (c) {
        case '!':
            return kBang;
        case '-':
            return kDash;
        case '.':
            return kDot;
        case ':':
            return kColon;
        case '>':
            return kGreater;
        case '/':
            return kSlash;
        default:
            return kBlank;
    }
}

}  // namespace practice
