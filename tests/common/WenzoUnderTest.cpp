/*
 * Drives a running Wenzo program from outside, as a user would. Settings go to an ini file before
 * start. Buttons are located by matching their face pictures in a screen capture, clicks go
 * through the platform's input, and results are read back from the trace and stats files the
 * program writes. ClientOrigin finds and caches where the client area lies, and ClientRect, Click
 * and CurrentAutoPlayFace all place their rectangles from it, so after the window moves
 * ShowsButtonsAt (which clears the cache) has to run before clicking. Trace, StatusTexts and Stats
 * reread their files on every call.
 */
#include "WenzoUnderTest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "pixels/BmpFile.h"
#include "pixels/TemplateSearch.h"

namespace {

// Marks the trace lines that carry a status text; StatusTexts keeps only those lines, with this
// prefix cut off.
constexpr const char* kStatusPrefix = "wenzo: status: ";

struct FaceId {
    int id;
    WenzoUnderTest::AutoPlayFace face;
};
// Normal, hover and pressed faces of AutoPlay, then of Stop.
constexpr FaceId kAutoPlayFaces[] = {
    {150, WenzoUnderTest::AutoPlayFace::AutoPlay}, {151, WenzoUnderTest::AutoPlayFace::AutoPlay},
    {152, WenzoUnderTest::AutoPlayFace::AutoPlay}, {153, WenzoUnderTest::AutoPlayFace::Stop},
    {154, WenzoUnderTest::AutoPlayFace::Stop},     {155, WenzoUnderTest::AutoPlayFace::Stop},
};

// Gives the whole file as bytes; a file that cannot be opened gives an empty string, so callers
// see no lines rather than an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The top-left corner of an AutoPlay or Stop face in the picture.
std::optional<Point> FindFace(const Bitmap& picture, WenzoUnderTest::AutoPlayFace* face) {
    // Tries each face in table order and stops at the first that matches; FindTemplate reports the
    // match's centre, which is turned into a top-left corner by subtracting half the template's
    // size.
    for (const FaceId& f : kAutoPlayFaces) {
        const BitmapPtr templ = LoadResourceBitmap(f.id);
        Point centre;
        if (templ && FindTemplate(&picture, templ.get(), centre)) {
            if (face) *face = f.face;
            return Point{centre.x - templ->Width() / 2, centre.y - templ->Height() / 2};
        }
    }
    return std::nullopt;
}

// Lines of a file written on either system, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // Splits on '\n' and drops one trailing '\r', so CRLF files read the same as LF ones; a last
    // line without a line end is kept, and empty text gives no lines.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// The three file paths come from the folder and name: artefacts "/tmp/a" and name "run" give
// "/tmp/a/run.log", "/tmp/a/run-stats.csv" and "/tmp/a/run.ini".
WenzoUnderTest::WenzoUnderTest(Platform& platform, std::string artefacts, std::string name)
    : m_platform(platform),
      m_artefacts(std::move(artefacts)),
      m_name(std::move(name)),
      m_tracePath(m_artefacts + "/" + m_name + ".log"),
      m_statsPath(m_artefacts + "/" + m_name + "-stats.csv"),
      m_configPath(m_artefacts + "/" + m_name + ".ini") {}

bool WenzoUnderTest::WriteSettings(const WenzoSettings& settings, std::string* error) {
    // Removing both output files first means Stats and StatusTexts later see only what the new run
    // writes; a file that is not there is not an error here.
    std::remove(m_statsPath.c_str());
    std::remove(m_tracePath.c_str());
    std::ofstream ini(m_configPath, std::ios::trunc);
    // Booleans stream as 0 or 1; tray minimising and the start sound are always written as off.
    ini << "[SPEED]\nPlaySpeed:=" << settings.playSpeed << "\n[GENERAL]\nAlwaysHint:=" << settings.alwaysHint
        << "\nMinimizeToTray:=0\nAlwaysOnTop:=" << settings.alwaysOnTop
        << "\n[AUTO-PLAY]\nAlwaysPlayAgain:=" << settings.alwaysPlayAgain << "\nPlayTime:=" << settings.playTime
        << "\n[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=\n";
    // Only a failed write is reported; the file was opened with truncation, so nothing of an
    // earlier settings file remains.
    if (!ini.flush()) {
        if (error) *error = "cannot write " + m_configPath;
        return false;
    }
    return true;
}

bool WenzoUnderTest::ShowsButtonsAt(Point windowPlace, int slack) {
    Rect r;
    const WindowHandle w = Window();
    // The vertical tolerance is twice the horizontal one: with slack 5, left may be off by 5
    // pixels and top by 10.
    if (!w || !m_platform.WindowRect(w, r) || std::abs(r.left - windowPlace.x) > slack ||
        std::abs(r.top - windowPlace.y) > 2 * slack)
        return false;
    // Dropping the cached origin forces a fresh search for the faces at the window's current
    // place.
    m_clientOrigin.reset();
    return ClientOrigin().has_value();
}

std::optional<Point> WenzoUnderTest::ClientOrigin() {
    // A found origin is cached until ShowsButtonsAt clears it; failures are not cached, so each
    // later call searches again.
    if (m_clientOrigin) return m_clientOrigin;
    Rect r;
    const WindowHandle w = Window();
    if (!w || !m_platform.WindowRect(w, r)) return std::nullopt;
    const Size screen = m_platform.ScreenSize();
    // The capture is clipped to the screen, so a window partly off-screen is searched only where
    // it is visible; a visible part smaller than one button gives no origin.
    const Rect where{std::max(0, r.left), std::max(0, r.top), std::min(screen.width, r.right),
                     std::min(screen.height, r.bottom)};
    if (where.Width() < kButtonSize.width || where.Height() < kButtonSize.height) return std::nullopt;
    const auto face = FindFace(m_platform.CaptureScreen(where), nullptr);
    if (!face) return std::nullopt;
    // Subtracting the AutoPlay button's client position from where its face was found gives the
    // client origin: a window part starting at (300, 200) with the face at (120, 240) in the
    // capture gives (306, 205).
    m_clientOrigin = Point{where.left + face->x - kAutoPlayAt.x, where.top + face->y - kAutoPlayAt.y};
    return m_clientOrigin;
}

Rect WenzoUnderTest::ClientRect(int x, int y, int width, int height) {
    // Without a found origin the rectangle falls back to screen coordinates measured from (0, 0).
    const Point o = ClientOrigin().value_or(Point{0, 0});
    return {o.x + x, o.y + y, o.x + x + width, o.y + y + height};
}

void WenzoUnderTest::MovePointer(Point screen) {
    m_platform.SetCursorPos(screen);
}

void WenzoUnderTest::ClickAt(Point screen) {
    MovePointer(screen);
    m_platform.SendInput(
        {InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
}

void WenzoUnderTest::Click(Button button) {
    // Client positions of the buttons' top-left corners, indexed in the order of the Button enum;
    // the AutoPlay entry equals kAutoPlayAt.
    const Point places[] = {{6, 235}, {6, 269}, {114, 235}, {114, 269}};
    const Point p = places[static_cast<int>(button)];
    const Rect face = ClientRect(p.x, p.y, kButtonSize.width, kButtonSize.height);
    // Clicks the face's middle, which for the 107 x 32 size is 53 right and 16 down from its
    // corner.
    ClickAt({face.left + kButtonSize.width / 2, face.top + kButtonSize.height / 2});
}

void WenzoUnderTest::Press(Point screen) {
    MovePointer(screen);
    // Sends only the down event, so the button stays held until Release sends the up event.
    m_platform.SendInput({InputRecord::Mouse(InputFlags::kMouseLeftDown)});
}

void WenzoUnderTest::Release() {
    m_platform.SendInput({InputRecord::Mouse(InputFlags::kMouseLeftUp)});
}

WenzoUnderTest::AutoPlayFace WenzoUnderTest::CurrentAutoPlayFace() {
    // Searches 4 pixels beyond the button on each side, so a face drawn slightly off place is
    // still found; the result is None when no face matches.
    const Rect button = ClientRect(kAutoPlayAt.x - 4, kAutoPlayAt.y - 4, kButtonSize.width + 8, kButtonSize.height + 8);
    AutoPlayFace face = AutoPlayFace::None;
    FindFace(m_platform.CaptureScreen(button), &face);
    return face;
}

std::string WenzoUnderTest::Trace() const {
    return ReadFile(m_tracePath);
}

std::vector<std::string> WenzoUnderTest::StatusTexts() const {
    std::vector<std::string> texts;
    for (const std::string& line : Lines(Trace()))
        if (line.starts_with(kStatusPrefix)) texts.push_back(line.substr(std::string_view(kStatusPrefix).size()));
    return texts;
}

bool WenzoUnderTest::WaitForStatus(const std::string& text, std::chrono::milliseconds timeout, bool ignoreCase) {
    // A case-blind comparison still needs equal lengths, because std::equal is given both ranges.
    const auto same = [&](const std::string& seen) {
        return ignoreCase ? std::equal(seen.begin(), seen.end(), text.begin(), text.end(),
                                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })
                          : seen == text;
    };
    return WaitUntil(
        [&] {
            const auto texts = StatusTexts();
            // Only the latest status text counts, so a text that was shown earlier and then
            // replaced does not satisfy the wait.
            return !texts.empty() && same(texts.back());
        },
        timeout);
}

std::vector<StatsLine> WenzoUnderTest::Stats() const {
    std::vector<StatsLine> lines;
    for (const std::string& line : Lines(ReadFile(m_statsPath))) {
        StatsLine s;
        // The first field (the time) is skipped, and lines without a comma are dropped.
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        char extra = 0;
        // The trailing %c is filled only when text follows the fifth number, so a result of
        // exactly 5 accepts a line such as "T,1,90,4,90,4" and rejects one with extra fields.
        if (std::sscanf(line.c_str() + comma + 1, "%d,%d,%d,%d,%d%c", &s.rounds, &s.score, &s.tokens, &s.highScore,
                        &s.tokensTotal, &extra) == 5)
            lines.push_back(s);
    }
    return lines;
}
