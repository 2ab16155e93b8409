#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

// Reads the short numbers the game prints in one colour inside a known rectangle: the rectangle is
// split into glyphs at blank columns, each glyph is reduced to its run-length signature and looked
// up in one glyph set of GlyphTable. Colours are COLORREF values (0x00BBGGRR); rectangles are in
// the source window's coordinates and inclusive on all four sides.
//
// Unknown glyphs can be dumped (a BMP file each, and a log line holding the ready table entry), so
// that new entries can be made from what the game draws. The dump state lives for the whole run and
// is shared by every recogniser; it is for the user-interface thread only.
class TextRecog {
public:
    TextRecog() = default;
    virtual ~TextRecog() = default;

    // The window read with CaptureRect, and the glyph set to match against. A set id that the table
    // does not hold leaves the recogniser without entries: every glyph then reads as ".".
    void Init(WindowHandle source, int glyphSet);

    // One character per glyph, left to right; "." for a glyph the set does not know. With trim rows a
    // glyph is cut from its first to its last text row (the rectangle's last row is not searched);
    // without, it spans the whole rectangle. The next glyph is searched from step - 1 columns past
    // the blank column that ended the previous one (step is at least 1).
    std::string ReadText(int left, int top, int right, int bottom, uint32_t textColour, uint32_t background,
                         bool dumpUnknown, int tolerance, int step, bool trimRows);

    // On the binarised region image of the rectangle: the blank column just before the first glyph
    // that starts after a blank column at or past column x; -1 when there is none.
    int FindGlyphStart(const Bitmap* region, int left, int top, int right, int bottom, int x, uint32_t textColour);
    // The first column at or past x without a text pixel; -1 when there is none.
    int FindGlyphEnd(const Bitmap* region, int left, int top, int right, int bottom, int x, uint32_t textColour);

    // The character of the first entry of the set that the glyph's signature passes; "." when none
    // does, when no pixel is within the tolerance of the text colour, or for a paletted image.
    char MatchGlyph(const Bitmap* glyph, uint32_t textColour, uint32_t background, int tolerance);

    // Saves a glyph not seen before in this run as "<prefix><n>.bmp" (n counts the saved glyphs) and
    // logs its signature as a ready table entry. Glyphs without text pixels and paletted images are
    // skipped; failed writes are ignored.
    void DumpGlyph(const Bitmap* glyph, uint32_t textColour, uint32_t background, int tolerance,
                   const std::string& prefix);

    // The digits of the text as a number (every other character is skipped), negated when the text
    // starts with "-". Saturates at the limits of a 32-bit integer instead of overflowing.
    static int32_t ToNumber(std::string_view text);

    // Appends one formatted line to the debug log; the first line of a run replaces the old log.
    static void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Runs of background and text pixels per row (a pixel equal to the background colour, as
    // 0x00BBGGRR, is background), 0 after each row, -1 after the last. Empty for a paletted or
    // missing image.
    static std::vector<int32_t> GlyphSignature(const Bitmap* binarised, uint32_t background);

    // The signature as the dump log writes it: ",r1,r2,...,0,...,0,-1".
    static std::string SignatureText(std::span<const int32_t> signature);

    // Dumps go to "<program path cut before its last capital R>unknown/new_lett_<n>.bmp", the log
    // to glyphs.log in the same folder. Tests and tools redirect them to a folder of their own
    // (an empty folder restores the rule); either starts a fresh dump run.
    static void SetDumpFolder(const std::string& folder);
    // The rule's folder for a program path, with its trailing separator.
    static std::string DumpFolderFor(std::string_view programPath);
    static std::string DumpPrefix();
    static std::string DebugLogPath();
    // Log lines written in the current dump run, oldest first.
    static const std::vector<std::string>& DumpLogLines();

private:
    WindowHandle m_source = 0;
    int m_glyphSet = 0;
};
