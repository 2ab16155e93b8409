/*
 * Implements the glyphs subcommand. It parses options into an image path, a glyph set, a
 * rectangle, ink and background colours, a tolerance and a dump folder. It then loads the
 * screenshot and installs it as the window snapshot of a simulated platform. A TextRecog bound to
 * that set reads the rectangle and dumps unknown glyphs. Its dump log lines go to out and a
 * summary goes to err. The helper parsers return nullopt on any malformed or out-of-range value,
 * which becomes a usage error with status 2.
 */
#include "cli/GlyphsCommand.h"

#include <charconv>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/PngFile.h"
#include "cli/ScreenshotFile.h"
#include "pixels/Capture.h"
#include "pixels/Rgb.h"
#include "platform/Platform.h"
#include "recog/TextRecog.h"

namespace {

// Succeeds only if the whole text is consumed: empty text, trailing characters or overflow give
// nullopt. A leading '-' is accepted; '+' and a '0x' prefix are not.
std::optional<long long> ParseInteger(std::string_view text, int base = 10) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseInt(std::string_view text, long long low, long long high) {
    const auto value = ParseInteger(text);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// RRGGBB (an optional leading '#') as a COLORREF.
std::optional<uint32_t> ParseColour(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    // Six hex digits after the optional '#': '#12486A' and '12486A' both pass, while '1248A'
    // fails.
    if (text.size() != 6) {
        return std::nullopt;
    }
    // Parsed as signed, so '-12345' has six characters yet comes out negative, and is refused
    // below.
    const auto value = ParseInteger(text, 16);
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return RgbToColourRef(static_cast<uint32_t>(*value));
}

struct Rectangle {
    int left = 0, top = 0, right = 0, bottom = 0;
};

std::optional<Rectangle> ParseRectangle(std::string_view text) {
    int values[4];
    for (int k = 0; k < 4; ++k) {
        // The first three values end at a comma and the fourth takes the rest, so '1,2,3,4,5'
        // fails because '4,5' is not a number.
        const std::size_t comma = k < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) {
            return std::nullopt;
        }
        const auto v = ParseInt(text.substr(0, comma), -(1 << 20), 1 << 20);
        if (!v) {
            return std::nullopt;
        }
        values[k] = *v;
        text.remove_prefix(k < 3 ? comma + 1 : comma);
    }
    const Rectangle r{values[0], values[1], values[2], values[3]};
    // Edges are inclusive, so '10,20,10,20' is a single pixel; each span reaches 4095 at most.
    if (r.right < r.left || r.bottom < r.top || r.right - r.left >= 4096 || r.bottom - r.top >= 4096) {
        return std::nullopt;
    }
    return r;
}

// Prints the problem and the usage to err and returns the bad-usage status 2.
int Usage(std::ostream& err, const std::string& problem) {
    err << "wenzo-cli glyphs: " << problem << '\n';
    PrintGlyphsUsage(err);
    return 2;
}

}  // namespace

void PrintGlyphsUsage(std::ostream& out) {
    out << "Usage: wenzo-cli glyphs IMAGE --set ID --rect L,T,R,B [--colour RRGGBB] [--background RRGGBB]\n"
           "                        [--tolerance N] [--dump-dir DIR]\n"
           "Reads the rectangle (inclusive, in image pixels) of a BMP or PNG screenshot with glyph set ID\n"
           "(2001, 2002, 2003; 0 knows no glyph) and dumps every glyph the set does not know: a BMP file\n"
           "each, and one log line each, printed here, whose signature with its final -1 replaced by a\n"
           "character code is a ready glyph-table entry.\n"
        << (PngSupported() ? "" : "This build reads no PNG files: save the screenshot as BMP.\n")
        << "Defaults: --colour 12486A (the counters' ink), --background FFFFFF, --tolerance 25, dumps beside\n"
           "the program (its path cut before the last capital R, then unknown/).\n";
}

int RunGlyphsCommand(const std::vector<std::string>& args, std::istream&, std::ostream& out, std::ostream& err) {
    std::string imagePath;
    std::optional<int> set;
    std::optional<Rectangle> rect;
    // 18, 72, 106 is 0x12486A, the counters' ink named in the usage text.
    uint32_t colour = MakeColourRef(18, 72, 106);
    uint32_t background = MakeColourRef(255, 255, 255);
    int tolerance = 25;
    std::optional<std::string> dumpDir;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--help" || a == "-h") {
            PrintGlyphsUsage(out);
            return 0;
        }
        // Checked before parsing so that args[++k] never steps past the end; a final '--set' with
        // nothing after it is a usage error.
        const bool takesValue = a == "--set" || a == "--rect" || a == "--colour" || a == "--background" ||
                                a == "--tolerance" || a == "--dump-dir";
        if (takesValue && k + 1 >= args.size()) {
            return Usage(err, a + " needs a value");
        }
        if (a == "--set") {
            set = ParseInt(args[++k], 0, 1 << 30);
            if (!set) return Usage(err, "--set takes a glyph set id");
        } else if (a == "--rect") {
            rect = ParseRectangle(args[++k]);
            if (!rect) return Usage(err, "--rect takes L,T,R,B with L <= R and T <= B");
        } else if (a == "--colour" || a == "--background") {
            const auto c = ParseColour(args[++k]);
            if (!c) return Usage(err, a + " takes a colour RRGGBB in hexadecimal");
            (a == "--colour" ? colour : background) = *c;
        } else if (a == "--tolerance") {
            const auto t = ParseInt(args[++k], 0, 255);
            if (!t) return Usage(err, "--tolerance takes 0 to 255");
            tolerance = *t;
        } else if (a == "--dump-dir") {
            dumpDir = args[++k];
            if (dumpDir->empty()) return Usage(err, "--dump-dir takes a folder");
        } else if (!a.empty() && a.front() == '-') {
            return Usage(err, "unknown option " + a);
        } else if (imagePath.empty()) {
            imagePath = a;
        } else {
            return Usage(err, "one image only");
        }
    }
    // Colours and tolerance have defaults; the image, set and rectangle do not.
    if (imagePath.empty() || !set || !rect) {
        return Usage(err, "an image, --set and --rect are needed");
    }

    std::string problem;
    BitmapPtr image = ReadScreenshotFile(imagePath, &problem);
    if (!image) {
        err << "wenzo-cli glyphs: cannot read " << imagePath << (problem.empty() ? "" : ": " + problem) << '\n';
        return 1;
    }

    // The screenshot stands in for the game window's capture on an otherwise empty desktop.
    const std::unique_ptr<Platform> platform = CreatePlatform("sim");
    if (!platform) {
        err << "wenzo-cli glyphs: no desktop to read on\n";
        return 1;
    }
    SetCurrentPlatform(platform.get());
    WindowSnapshot = std::move(image);
    // The snapshot starts at the origin, whole, with no parts left from an earlier capture.
    WindowSnapshotOrigin = {};
    WindowSnapshotPartial = false;
    WindowSnapshotParts.clear();
    const WindowHandle window = platform->DesktopWindow() + 1;

    // An absent --dump-dir passes an empty folder.
    TextRecog::SetDumpFolder(dumpDir.value_or(std::string()));
    TextRecog recog;
    recog.Init(window, *set);
    const std::string text =
        recog.ReadText(rect->left, rect->top, rect->right, rect->bottom, colour, background, true, tolerance, 1, true);
    // Log lines go to out, one per dumped glyph, while the read text and count go to err, so out
    // holds only table entries.
    for (const std::string& line : TextRecog::DumpLogLines()) {
        out << line << '\n';
    }
    err << "read \"" << text << "\"; " << TextRecog::DumpLogLines().size() << " glyph(s) dumped to "
        << TextRecog::DumpPrefix() << "N.bmp\n";

    WindowSnapshot.reset();
    // Cleared while platform is still alive, so the current platform never points at the object
    // that is freed when the function returns.
    SetCurrentPlatform(nullptr);
    return 0;
}
