/*
 * Reads single-colour text from a rectangle of a window. ReadText captures the rectangle and keeps
 * only the text colour. It then alternates FindGlyphStart and FindGlyphEnd to cut glyphs at blank
 * columns, recaptures each glyph, and MatchGlyph turns it into a run-length signature that it
 * compares with the entries of one glyph set. Unmatched glyphs can be dumped as BMP files with a
 * log line, skipping repeats by checksum. The dump counter, checksums, folder and log lines live
 * in one function-local static DumpState that every recogniser shares, and SetDumpFolder resets
 * it.
 */
#include "recog/TextRecog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "recog/GlyphTable.h"
#include "pixels/BmpFile.h"
#include "pixels/Capture.h"
#include "pixels/ColourSearch.h"
#include "pixels/Rgb.h"
#include "pixels/Signature.h"

namespace {

// Returned for any glyph that cannot be cut, binarised or matched, so the text keeps one character
// per glyph.
constexpr char kUnknown = '.';
constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// counter is the number of glyphs saved so far and the number in the last file name; checksums
// holds one entry per saved glyph; firstWrite makes the first DebugLog call of a run delete the
// old log.
struct DumpState {
    int counter = 0;
    std::vector<uint32_t> checksums;
    bool firstWrite = true;
    std::string folder;  // empty: the folder beside the program
    std::vector<std::string> lines;
};

// A function-local static: it is built on first use, and SetDumpFolder replaces it wholesale.
DumpState& Dumps() {
    static DumpState state;
    return state;
}

// On failure the path is empty, so DumpFolderFor gives the relative folder "unknown/".
std::string ProgramFilePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

// The dump folder with its trailing separator.
std::string DumpFolder() {
    const DumpState& state = Dumps();
    if (!state.folder.empty()) {
        std::string folder = state.folder;
        // The separator is added only when missing: "out" becomes "out/", while "out/" is kept as
        // it is.
        if (folder.back() != kSeparator) {
            folder += kSeparator;
        }
        return folder;
    }
    return TextRecog::DumpFolderFor(ProgramFilePath());
}

// An empty folder is the working directory and needs nothing. Creation errors are swallowed, so a
// later save or fopen simply fails.
void MakeFolder(const std::string& folder) {
    if (folder.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
}

// Exact comparison: it relies on the region having been binarised by IsolateColour, so text pixels
// carry the text colour exactly.
bool ColumnHasText(const Bitmap& region, int column, int height, uint32_t rgb) {
    for (int y = 0; y < height; ++y) {
        if (region.ColourAt(column, y) == rgb) {
            return true;
        }
    }
    return false;
}

// A default GlyphSet has zero limits and no entries, so MatchGlyph returns kUnknown for every
// glyph.
struct GlyphSet {
    int maxMismatches = 0;
    int maxRowDifferences = 0;
    std::span<const int32_t> entries;  // up to, not including, the end marker
};

// Walks the sets header by header, so that only a set id can match (a row end is 0, for one).
GlyphSet FindGlyphSet(int id) {
    const std::span<const int32_t> table = GlyphTableView();
    auto header = table.begin();
    // A header needs three values: id, largest mismatch count and largest row-difference count.
    while (table.end() - header >= 3) {
        const auto first = header + 3;
        const auto end = std::find(first, table.end(), kGlyphSetEnd);
        if (*header == id) {
            return {header[1], header[2], {first, end}};
        }
        // A set without an end marker is the last one; stop rather than step past the table.
        if (end == table.end()) {
            break;
        }
        header = end + 1;
    }
    return {};
}

enum class Verdict { Pass, Fail };

// Pairs the k-th run of each glyph row with the k-th run of the entry's row; see MatchGlyph.
Verdict CompareEntry(std::span<const int32_t> sig, std::span<const int32_t> entry, const GlyphSet& set) {
    // i walks the glyph signature, ending at -1; j walks the entry, ending at its negative
    // character code.
    std::size_t i = 0;
    std::size_t j = 0;
    int mismatches = 0;
    int rowDifferences = 0;
    while (i < sig.size() && j < entry.size()) {
        const bool sigEnd = sig[i] == -1;
        const bool entryEnd = entry[j] < 0;
        // Both reached their ends together: pass only if both counts are within the set's limits.
        if (sigEnd && entryEnd) {
            return mismatches <= set.maxMismatches && rowDifferences <= set.maxRowDifferences ? Verdict::Pass
                                                                                              : Verdict::Fail;
        }
        // One ended first: the glyph and the entry have different lengths.
        if (sigEnd || entryEnd) {
            return Verdict::Fail;
        }
        // The glyph row ended but the entry row goes on, so count one row difference and skip the
        // entry's remaining runs. For example, glyph 3,2,0 against entry 3,2,4,0 skips the 4, and
        // then the two 0s pair.
        if (sig[i] == 0 && entry[j] != 0) {
            ++rowDifferences;
            while (j < entry.size() && entry[j] > 0) {
                ++j;
            }
        } else if (entry[j] == 0 && sig[i] != 0) {
            ++rowDifferences;
            while (i < sig.size() && sig[i] > 0) {
                ++i;
            }
        }
        // Running off either span without a terminator falls through to Fail.
        if (i >= sig.size() || j >= entry.size()) {
            break;
        }
        if (sig[i] != entry[j] && (sig[i] < 0 || entry[j] < 0)) {
            // A row that ran into the end of the other: the two have different numbers of rows.
            return Verdict::Fail;
        }
        // Computed in 64 bits to avoid overflow. Runs within one pixel are tolerated: 5 against 6
        // passes, while 5 against 7 counts a mismatch.
        const int64_t difference = static_cast<int64_t>(sig[i]) - entry[j];
        if (difference > 1 || difference < -1) {
            ++mismatches;
        }
        ++i;
        ++j;
    }
    return Verdict::Fail;
}

}  // namespace

char DecodeGlyphCharacter(int32_t code) {
    if (code == kGlyphCodeZero) {
        return '0';
    }
    // For -1 to -9, '0' - code gives the digit: -7 gives '0' + 7, which is '7'.
    if (code >= -9 && code <= -1) {
        return static_cast<char>('0' - code);
    }
    // Other codes are negated in 64 bits so the most negative value cannot overflow, and the low
    // byte is kept: -300 gives 300 & 0xFF, which is 44.
    return static_cast<char>(static_cast<uint32_t>(-static_cast<int64_t>(code)) & 0xFF);
}

void TextRecog::Init(WindowHandle source, int glyphSet) {
    m_source = source;
    m_glyphSet = glyphSet;
}

std::string TextRecog::ReadText(int left, int top, int right, int bottom, uint32_t textColour, uint32_t background,
                                bool dumpUnknown, int tolerance, int step, bool trimRows) {
    std::string text;
    const BitmapPtr capture = CaptureRect(m_source, left, top, right, bottom);
    if (!capture) {
        return text;
    }
    BitmapPtr region;
    // The binarised region holds the text colour, within the tolerance, against the background.
    if (!IsolateColour(capture.get(), textColour, background, region, tolerance) || !region) {
        return text;
    }
    // Computed once per call, so every glyph dumped by this read uses the same folder.
    const std::string prefix = dumpUnknown ? DumpPrefix() : std::string();
    step = std::max(step, 1);
    // Clamped in case the captured region is smaller than the rectangle.
    const int height = std::min(bottom - top + 1, region->Height());
    int x = 0;
    for (;;) {
        // s is the blank column before the glyph and e the first blank column after it, so the cut
        // s..e includes one blank column on each side.
        const int s = FindGlyphStart(region.get(), left, top, right, bottom, x, textColour);
        if (s == -1) {
            break;
        }
        const int e = FindGlyphEnd(region.get(), left, top, right, bottom, s + 1, textColour);
        if (e == -1) {
            break;
        }
        int firstRow = 0;
        int lastRow = bottom - top;
        bool rowsFound = true;
        if (trimRows) {
            Point fromTop;
            Point fromBottom;
            // If either edge search fails, the glyph is recorded as unknown without being matched
            // or dumped.
            rowsFound = FindColourEdge(region.get(), textColour, s, 0, e, height - 1, 1, 0, false, fromTop) &&
                        FindColourEdge(region.get(), textColour, s, 0, e, height - 1, 1, 1, false, fromBottom);
            firstRow = fromTop.y;
            lastRow = fromBottom.y;
        }
        char c = kUnknown;
        if (rowsFound) {
            // Cut again from the source: the glyph is matched from its own pixels, not the region's.
            const BitmapPtr glyph = CaptureRect(m_source, left + s, top + firstRow, left + e, top + lastRow);
            c = MatchGlyph(glyph.get(), textColour, background, tolerance);
            if (c == kUnknown && dumpUnknown) {
                DumpGlyph(glyph.get(), textColour, background, tolerance, prefix);
            }
        }
        text += c;
        // For example, e = 12 and step = 3 start the next search at column 14. Because e > s, x
        // always advances.
        x = e + step - 1;
    }
    return text;
}

int TextRecog::FindGlyphStart(const Bitmap* region, int left, int top, int right, int bottom, int x,
                              uint32_t textColour) {
    if (!region) {
        return -1;
    }
    const int width = std::min(right - left + 1, region->Width());
    const int height = std::min(bottom - top + 1, region->Height());
    const uint32_t rgb = ColourRefToRgb(textColour);
    bool blankSeen = false;
    // A negative x is treated as 0.
    for (int k = std::max(x, 0); k < width; ++k) {
        const bool text = ColumnHasText(*region, k, height, rgb);
        // Text is accepted only after a blank column, so a glyph already under way at column x is
        // skipped. With text at 0..2, a blank at 3 and text at 4, the result is 3.
        if (!blankSeen) {
            blankSeen = !text;
        } else if (text) {
            return k - 1;
        }
    }
    return -1;
}

int TextRecog::FindGlyphEnd(const Bitmap* region, int left, int top, int right, int bottom, int x,
                            uint32_t textColour) {
    if (!region) {
        return -1;
    }
    const int width = std::min(right - left + 1, region->Width());
    const int height = std::min(bottom - top + 1, region->Height());
    const uint32_t rgb = ColourRefToRgb(textColour);
    // Returns -1 when the text reaches the right edge; ReadText then stops and drops that glyph.
    for (int k = std::max(x, 0); k < width; ++k) {
        if (!ColumnHasText(*region, k, height, rgb)) {
            return k;
        }
    }
    return -1;
}

char TextRecog::MatchGlyph(const Bitmap* glyph, uint32_t textColour, uint32_t background, int tolerance) {
    // A paletted glyph cannot be binarised to exact colours; it is simply not read.
    if (!glyph || glyph->IsPaletted()) {
        return kUnknown;
    }
    BitmapPtr binarised;
    if (!IsolateColour(glyph, textColour, background, binarised, tolerance) || !binarised) {
        return kUnknown;
    }
    const std::vector<int32_t> signature = GlyphSignature(binarised.get(), background);
    if (signature.empty()) {
        return kUnknown;
    }
    // The set is looked up on every call; the table is not cached.
    const GlyphSet set = FindGlyphSet(m_glyphSet);
    std::size_t start = 0;
    // Entries are split after each negative value, and each span includes its code. Trailing
    // values with no code are ignored.
    while (start < set.entries.size()) {
        std::size_t end = start;
        while (end < set.entries.size() && set.entries[end] >= 0) {
            ++end;
        }
        if (end == set.entries.size()) {
            break;
        }
        const std::span<const int32_t> entry = set.entries.subspan(start, end - start + 1);
        if (CompareEntry(signature, entry, set) == Verdict::Pass) {
            // The first entry that passes wins, so table order decides between entries that both
            // pass.
            return DecodeGlyphCharacter(set.entries[end]);
        }
        start = end + 1;
    }
    return kUnknown;
}

void TextRecog::DumpGlyph(const Bitmap* glyph, uint32_t textColour, uint32_t background, int tolerance,
                          const std::string& prefix) {
    if (!glyph || glyph->IsPaletted()) {
        return;
    }
    BitmapPtr binarised;
    if (!IsolateColour(glyph, textColour, background, binarised, tolerance) || !binarised) {
        return;
    }
    DumpState& state = Dumps();
    // The number is taken here but stored only after the duplicate check, so skipped glyphs leave
    // no gap in the file numbers.
    const int n = state.counter + 1;
    uint32_t checksum = 0xFFFFFFFF;
    RegionSignature(binarised.get(), checksum);
    // A glyph whose checksum was already saved in this run is not saved again, so a repeated
    // unknown glyph is dumped once.
    if (std::find(state.checksums.begin(), state.checksums.end(), checksum) != state.checksums.end()) {
        return;
    }
    state.counter = n;
    state.checksums.push_back(checksum);
    // Only the prefix's folder part is created; the file name part follows the last separator.
    const std::size_t cut = prefix.find_last_of(kSeparator);
    if (cut != std::string::npos) {
        MakeFolder(prefix.substr(0, cut));
    }
    SaveBitmapAsBmp(binarised.get(), prefix + std::to_string(n) + ".bmp");
    const std::string text = SignatureText(GlyphSignature(binarised.get(), background));
    // The line holds the checksum in hex, the file number and the signature in table form.
    DebugLog("case 0x%x: return 'new lett %d' ; %s", checksum, n, text.c_str());
}

int32_t TextRecog::ToNumber(std::string_view text) {
    // The magnitude stops at 2^31: enough for the most negative value, and no overflow.
    constexpr int64_t kLimit = int64_t{1} << 31;
    int64_t value = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Digits anywhere count, so "1,234" gives 1234.
            value = std::min(value * 10 + (c - '0'), kLimit);
        }
    }
    // The sign counts only as the first character: "-" alone gives 0, and "a-5" gives 5.
    if (!text.empty() && text.front() == '-') {
        // The magnitude is at most 2^31, so -2^31 fits exactly.
        return static_cast<int32_t>(-value);
    }
    // Positive values clamp: "99999999999" gives 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

void TextRecog::DebugLog(const char* format, ...) {
    static constexpr std::size_t kMaxLine = 65535;
    // One byte longer than the largest line, for the terminator.
    std::string line(kMaxLine + 1, '\0');
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    // vsnprintf returns the full length it wanted, so longer lines are cut to kMaxLine; a negative
    // result leaves an empty line.
    line.resize(length < 0 ? 0 : std::min(static_cast<std::size_t>(length), kMaxLine));

    DumpState& state = Dumps();
    // The line is kept in memory even when the file cannot be written.
    state.lines.push_back(line);
    const std::string path = DebugLogPath();
    if (state.firstWrite) {
        state.firstWrite = false;
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    MakeFolder(std::filesystem::path(path).parent_path().string());
    // Opened, appended and closed for each line, so every line reaches the file at once; an open
    // failure is ignored.
    if (FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

std::vector<int32_t> TextRecog::GlyphSignature(const Bitmap* binarised, uint32_t background) {
    std::vector<int32_t> signature;
    if (!binarised || binarised->IsPaletted() || binarised->Empty()) {
        return signature;
    }
    const uint32_t rgb = ColourRefToRgb(background);
    for (int y = 0; y < binarised->Height(); ++y) {
        // The first run of a row is of whichever kind its first pixel is: a row of background,
        // background, text, text, text, background gives 2,3,1,0.
        bool runIsBackground = binarised->ColourAt(0, y) == rgb;
        int32_t run = 0;
        for (int x = 0; x < binarised->Width(); ++x) {
            const bool isBackground = binarised->ColourAt(x, y) == rgb;
            if (isBackground != runIsBackground) {
                signature.push_back(run);
                run = 0;
                runIsBackground = isBackground;
            }
            ++run;
        }
        signature.push_back(run);
        signature.push_back(0);
    }
    signature.push_back(-1);
    return signature;
}

std::string TextRecog::SignatureText(std::span<const int32_t> signature) {
    // {2,3,0,-1} gives ",2,3,0,-1". Output stops at the first negative value and always ends in
    // -1, whatever the code.
    std::string text = ",";
    for (std::size_t k = 0; k < signature.size(); ++k) {
        if (signature[k] < 0) {
            break;
        }
        text += std::to_string(signature[k]);
        text += ',';
    }
    text += "-1";
    return text;
}

void TextRecog::SetDumpFolder(const std::string& folder) {
    DumpState& state = Dumps();
    // Clears the counter, checksums, log lines and firstWrite along with the folder.
    state = DumpState{};
    state.folder = folder;
}

std::string TextRecog::DumpFolderFor(std::string_view programPath) {
    // The last capital R only: "/opt/Runner/bin" gives "/opt/unknown/". A path without R gives
    // "unknown/".
    const std::size_t r = programPath.rfind('R');
    return std::string(r == std::string_view::npos ? std::string_view() : programPath.substr(0, r)) + "unknown" +
           kSeparator;
}

std::string TextRecog::DumpPrefix() {
    return DumpFolder() + "new_lett_";
}

std::string TextRecog::DebugLogPath() {
    return DumpFolder() + "glyphs.log";
}

const std::vector<std::string>& TextRecog::DumpLogLines() {
    // The reference stays valid, but SetDumpFolder empties it.
    return Dumps().lines;
}
