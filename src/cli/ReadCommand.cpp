/*
 * Reads one screenshot file and reads the game in it the way the live program reads the screen.
 * ScreenshotDesktop installs the picture as a simulated desktop with one browser window, and
 * GameScreen then locates the game area over several search cycles. ReadScreen turns the result
 * into a Reading (snapshot, row shift, 12 x 9 grid, launcher, and either a button to press or an
 * aim point). PrintReading writes that Reading as the board text that the solve command parses. On
 * request, Annotated draws the reading onto a copy of the image, and SaveReplacing writes that
 * copy.
 */
#include "cli/ReadCommand.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "cli/PngFile.h"
#include "cli/ScreenshotFile.h"
#include "engine/BoardState.h"
#include "engine/Engine.h"
#include "engine/SnapshotText.h"
#include "engine/SolverRun.h"
#include "pixels/BmpFile.h"
#include "platform/sim/SimDesktop.h"
#include "screen/GameScreen.h"

namespace {

// The grid size used by CellOf and PrintReading; it matches the 12 x 9 grid that the solve
// command's board text expects.
constexpr int kRows = 12;
constexpr int kColumns = 9;
// Every search region once, then the confirming cycle that reads the board.
constexpr int kSearchCycles = 6;

using Grid = std::array<std::array<int, kColumns>, kRows>;

// One reading of the screen. The grid holds a piece kind per cell, with 0 for an empty cell.
// pressRegion is set only when a marker was visible, and aim stays kNoPoint unless a shot was
// searched for.
struct Reading {
    Point anchor;
    std::string snapshot;
    bool oddRowsShifted = true;
    Grid grid{};
    int launcher = 0;
    std::optional<int> pressRegion;
    BoardPoint aim = kNoPoint;
};

// The screenshot as the whole screen, with one browser window covering it.
class ScreenshotDesktop {
public:
    // Installs the simulated desktop as the current platform and clears GameScreen's process-wide
    // state, so that a GameScreen built afterwards sees only this picture. RunReadCommand declares
    // the desktop before its GameScreen, so the screen is destroyed first.
    explicit ScreenshotDesktop(const Bitmap& image) : m_desktop({image.Width(), image.Height()}) {
        SimWindowSpec spec;
        spec.title = "Screenshot - wenzo-cli read";
        spec.className = "Chrome_WidgetWin_1";
        spec.rect = {0, 0, image.Width(), image.Height()};
        spec.pixels = PicturePixels(image);
        m_desktop.CreateWindow(std::move(spec));
        SetCurrentPlatform(&m_desktop);
        GameScreen::ResetProcessState();
    }
    // Undoes the constructor in the opposite order: it clears the screen state first, then removes
    // the platform.
    ~ScreenshotDesktop() {
        GameScreen::ResetProcessState();
        SetCurrentPlatform(nullptr);
    }
    ScreenshotDesktop(const ScreenshotDesktop&) = delete;
    ScreenshotDesktop& operator=(const ScreenshotDesktop&) = delete;

private:
    SimDesktop m_desktop;
};

// Row and column of a read piece; false when it is not on a cell of the grid.
bool CellOf(const Ball& piece, Point anchor, bool oddRowsShifted, int& row, int& column) {
    // The board's top row sits 432 pixels above the anchor and its left edge 250 pixels left of
    // it. Rows are 32 pixels apart and cells 33 pixels wide, and shifted rows start 16 pixels
    // further right. Example: with anchor (500, 600), a piece at (349, 232) gives dy 64, so row 2.
    // Row 2 is even, so with odd rows shifted it is not shifted, dx is 99 and the column is 3.
    const int dy = piece.y - (anchor.y - 432);
    // A piece that is off the row pitch or below the last row is left out of the grid.
    if (dy < 0 || dy % 32 != 0 || dy / 32 >= kRows) {
        return false;
    }
    row = dy / 32;
    const bool shifted = (row % 2 == 1) == oddRowsShifted;
    const int dx = piece.x - (anchor.x - 250) - (shifted ? 16 : 0);
    if (dx < 0 || dx % 33 != 0 || dx / 33 >= kColumns) {
        return false;
    }
    column = dx / 33;
    return true;
}

// Whether the reader used the default pattern (odd rows shifted): its pieces sit on those cells.
bool OddRowsShifted(const std::vector<Ball>& pieces, Point anchor) {
    if (pieces.empty()) {
        return true;
    }
    const Ball& piece = pieces.front();
    // Only the first piece decides the shift. Its horizontal offset is folded into the range 0..32
    // even when it lies left of the board. An offset of 16 on an odd row, or 0 on an even row,
    // means odd rows are shifted. An offset of 16 on an even row means even rows are shifted.
    const int row = (piece.y - (anchor.y - 432)) / 32;
    const int offset = ((piece.x - (anchor.x - 250)) % 33 + 33) % 33;
    return (offset == 16) == (row % 2 == 1);
}

// The grid and launcher are filled only while the InPlay marker is present and SideButton is
// absent; otherwise they stay empty and 0. The first marker present from index 0 up to RoundOver +
// 1 becomes the button to press, and no shot is searched for in that case. A shot is searched only
// in play with a recognised launcher.
Reading ReadScreen(GameScreen& screen) {
    Reading reading;
    reading.snapshot = screen.BuildSnapshot();
    reading.anchor = screen.Anchor();
    const BoardState& board = Board();
    if (HasMarker(reading.snapshot, InPlay) && !HasMarker(reading.snapshot, SideButton)) {
        reading.oddRowsShifted = OddRowsShifted(board.pieces, reading.anchor);
        for (const Ball& piece : board.pieces) {
            int row = 0;
            int column = 0;
            if (CellOf(piece, reading.anchor, reading.oddRowsShifted, row, column)) {
                reading.grid[row][column] = piece.kind;
            }
        }
        reading.launcher = board.currentPiece.kind;
    }
    // As the solver answers: a visible button first, else the best shot of the board in play.
    for (std::size_t i = 0; i <= RoundOver + 1; ++i) {
        if (HasMarker(reading.snapshot, i)) {
            reading.pressRegion = static_cast<int>(i);
            return reading;
        }
    }
    if (HasMarker(reading.snapshot, InPlay) && reading.launcher != 0) {
        reading.aim = Engine::FindBestShot();
    }
    return reading;
}

// Writes one item per line in the board-text form. Each cell is printed as '.' or the digit '0' +
// kind, which assumes single-digit kinds. The closing comment line names the marker region to
// press with its rectangle, or the aim point, or "none".
void PrintReading(std::ostream& out, const std::string& image, const Reading& r, const GameScreen& screen) {
    out << "# wenzo-cli read " << image << "\n"
        << "anchor " << r.anchor.x << ' ' << r.anchor.y << '\n'
        << "snapshot " << r.snapshot << '\n'
        << "shift " << (r.oddRowsShifted ? "odd" : "even") << '\n'
        << "launcher " << r.launcher << '\n';
    for (const auto& row : r.grid) {
        for (int j = 0; j < kColumns; ++j) {
            out << (j == 0 ? "" : " ") << (row[j] == 0 ? '.' : static_cast<char>('0' + row[j]));
        }
        out << '\n';
    }
    if (r.pressRegion) {
        const RegionRect& m = screen.MarkerRegion(*r.pressRegion);
        out << "# action: press marker region " << *r.pressRegion << " (" << m.x1 << ' ' << m.y1 << ' ' << m.x2 << ' '
            << m.y2 << ")\n";
    } else if (r.aim == kNoPoint) {
        out << "# best shot: none\n";
    } else {
        out << "# best shot: " << r.aim.x << ' ' << r.aim.y << '\n';
    }
}

// Draws the outline of the rectangle with both corners included; the inside is left untouched.
void DrawRect(Bitmap& b, int x1, int y1, int x2, int y2, uint32_t rgb) {
    for (int x = x1; x <= x2; ++x) {
        b.SetPixel(x, y1, rgb);
        b.SetPixel(x, y2, rgb);
    }
    for (int y = y1; y <= y2; ++y) {
        b.SetPixel(x1, y, rgb);
        b.SetPixel(x2, y, rgb);
    }
}

// Draws a plus sign whose arms reach `reach` pixels from the centre in each direction.
void DrawCross(Bitmap& b, int x, int y, int reach, uint32_t rgb) {
    for (int d = -reach; d <= reach; ++d) {
        b.SetPixel(x + d, y, rgb);
        b.SetPixel(x, y + d, rgb);
    }
}

// Copies the image into a new 24-bit bitmap, masking off the top byte of each colour, then draws
// on the copy. It outlines the seven marker regions in their own colours and the playfield in
// white. Every board piece and the launcher are boxed only when a launcher kind was read. The
// anchor is marked with a magenta cross and any aim point with a red cross and box.
Bitmap Annotated(const Bitmap& image, const Reading& r, const GameScreen& screen) {
    Bitmap out(image.Width(), image.Height(), 24);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            out.SetPixel(x, y, image.ColourAt(x, y) & 0xFFFFFF);
        }
    }
    constexpr std::array<uint32_t, 7> kRegionColours = {0x00FFFF, 0xFFFF00, 0x808080, 0xFF8000,
                                                        0x808080, 0x808080, 0x00FF00};
    for (std::size_t i = 0; i < kRegionColours.size(); ++i) {
        const RegionRect& m = screen.MarkerRegion(static_cast<int>(i));
        DrawRect(out, m.x1, m.y1, m.x2, m.y2, kRegionColours[i]);
    }
    const RegionRect& p = PlayfieldRect;
    DrawRect(out, p.x1, p.y1, p.x2, p.y2, 0xFFFFFF);
    for (const Ball& piece : Board().pieces) {
        if (r.launcher != 0) {
            DrawRect(out, piece.x - 4, piece.y - 4, piece.x + 4, piece.y + 4, 0xFFFFFF);
            DrawRect(out, piece.x - 5, piece.y - 5, piece.x + 5, piece.y + 5, 0x000000);
        }
    }
    if (r.launcher != 0) {
        const Ball& launcher = Board().currentPiece;
        DrawRect(out, launcher.x - 5, launcher.y - 5, launcher.x + 5, launcher.y + 5, 0xFFFFFF);
    }
    DrawCross(out, r.anchor.x, r.anchor.y, 8, 0xFF00FF);
    if (r.aim != kNoPoint) {
        DrawCross(out, r.aim.x, r.aim.y, 10, 0xFF0000);
        DrawRect(out, r.aim.x - 6, r.aim.y - 6, r.aim.x + 6, r.aim.y + 6, 0xFF0000);
    }
    return out;
}

// Writes beside the target and renames it into place, so a failed write never leaves half a file
// where the user's file was.
bool SaveReplacing(const Bitmap& picture, const std::filesystem::path& target, std::string& error) {
    // The process id in the temporary name keeps two runs that write the same target from sharing
    // one temporary file.
    std::filesystem::path temporary = target;
    temporary += ".wenzo-" + std::to_string(getpid()) + ".tmp";
    if (!SaveBitmapAsBmp(&picture, temporary.string())) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = "cannot write '" + target.string() + "'";
        return false;
    }
    std::error_code ec;
    // A failed rename removes the temporary file, so only the user's original file, if any, stays
    // behind.
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot write '" + target.string() + "'";
        return false;
    }
    return true;
}

// Any error, such as a path that does not exist yet, counts as two different files, so a new
// output file is accepted.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

void PrintReadUsage(std::ostream& out) {
    out << "Usage: wenzo-cli read IMAGE [--annotate OUT.bmp]\n"
           "Treats the screenshot (a BMP or PNG file) as the whole screen shown in one browser window,\n"
           "finds the game area and reads it as the companion does. Prints a board text that\n"
           "'wenzo-cli solve' reads back: the anchor, the snapshot text, the row shift, the launcher\n"
           "kind and the 12 x 9 grid ('.' empty, 1-9 the kind), then the best shot or the button to\n"
           "press.\n"
        << (PngSupported() ? "" : "This build reads no PNG files: save the screenshot as BMP.\n")
        << "  --annotate OUT.bmp   also write a copy of the image with the anchor (magenta cross), the\n"
           "                       marker regions, the playfield, the read pieces and the aim point\n"
           "                       (red) drawn on it\n"
           "Exit status: 0 read, 2 bad usage, unreadable image or no game in it.\n";
}

// Accepts the first argument that does not start with '-' as the image, and --annotate with
// exactly one following file. Any further positional argument, a second --annotate, or an unknown
// option is bad usage with status 2. Help is printed on standard output with status 0. The
// standard input is not read.
int RunReadCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    (void)in;
    std::optional<std::string> image;
    std::optional<std::string> annotate;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            PrintReadUsage(out);
            return 0;
        }
        if (arg == "--annotate") {
            if (annotate || i + 1 >= args.size()) {
                err << "wenzo-cli read: --annotate needs one output file\n";
                PrintReadUsage(err);
                return 2;
            }
            annotate = args[++i];
        } else if (!image && !arg.empty() && arg[0] != '-') {
            image = arg;
        } else {
            err << "wenzo-cli read: unexpected argument '" << arg << "'\n";
            PrintReadUsage(err);
            return 2;
        }
    }
    if (!image) {
        err << "wenzo-cli read: no image given\n";
        PrintReadUsage(err);
        return 2;
    }
    // This check runs before the image is read, so the source is never replaced by its own
    // annotated copy.
    if (annotate && SameFile(*image, *annotate)) {
        err << "wenzo-cli read: the annotated copy would overwrite the image '" << *image << "'\n";
        return 2;
    }

    std::string why;
    const BitmapPtr picture = ReadScreenshotFile(*image, &why);
    if (!picture) {
        err << "wenzo-cli read: cannot read the image '" << *image << "'" << (why.empty() ? "" : ": ") << why << '\n';
        return 2;
    }

    const ScreenshotDesktop desktop(*picture);
    GameScreen screen;
    bool found = false;
    // LocateGameArea is called up to kSearchCycles times, stopping at its first success.
    for (int cycle = 0; cycle < kSearchCycles && !found; ++cycle) {
        found = screen.LocateGameArea();
    }
    if (!found) {
        err << "wenzo-cli read: no game found in '" << *image << "' (" << picture->Width() << " x " << picture->Height()
            << ")";
        // A picture no larger than 450 x 400 in either dimension gets a hint about the size,
        // because a game window is always larger.
        if (picture->Width() <= 450 || picture->Height() <= 400) {
            err << ": a game window is larger than 450 x 400";
        }
        err << '\n';
        return 2;
    }
    const Reading reading = ReadScreen(screen);
    // The readiness check comes after the reading, which is what confirms the area. An unconfirmed
    // area prints no board text and writes no annotated copy.
    if (!screen.IsReady()) {
        err << "wenzo-cli read: the game area in '" << *image << "' could not be confirmed\n";
        return 2;
    }
    PrintReading(out, *image, reading, screen);
    if (annotate) {
        std::string error;
        if (!SaveReplacing(Annotated(*picture, reading, screen), *annotate, error)) {
            err << "wenzo-cli read: " << error << '\n';
            return 2;
        }
    }
    return 0;
}
