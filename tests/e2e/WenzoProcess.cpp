#include "WenzoProcess.h"

#include <fstream>
#include <sstream>
#include <thread>

#include "PracticeBrowser.h"
#include "platform/x11/X11Platform.h"
#include "pixels/BmpFile.h"
#include "pixels/TemplateSearch.h"

namespace {

constexpr const char* kTitlePrefix = "Vexlo Wenzo";
constexpr const char* kStatusPrefix = "wenzo: status: ";

struct FaceId {
    int id;
    WenzoProcess::AutoPlayFace face;
};
// Normal, hover and pressed faces of AutoPlay, then of Stop.
constexpr FaceId kAutoPlayFaces[] = {
    {150, WenzoProcess::AutoPlayFace::AutoPlay}, {151, WenzoProcess::AutoPlayFace::AutoPlay},
    {152, WenzoProcess::AutoPlayFace::AutoPlay}, {153, WenzoProcess::AutoPlayFace::Stop},
    {154, WenzoProcess::AutoPlayFace::Stop},     {155, WenzoProcess::AutoPlayFace::Stop},
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Bitmap Crop(const Bitmap& picture, const Rect& r) {
    Bitmap out(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) out.SetPixel(x, y, picture.ColourAt(r.left + x, r.top + y));
    return out;
}

}  // namespace

WenzoProcess::WenzoProcess(PracticeBrowser& desktop, std::string artefacts, std::string name)
    : m_desktop(desktop),
      m_artefacts(std::move(artefacts)),
      m_name(std::move(name)),
      m_logPath(m_artefacts + "/" + m_name + ".log"),
      m_statsPath(m_artefacts + "/" + m_name + "-stats.csv"),
      m_configPath(m_artefacts + "/" + m_name + ".ini") {}

WenzoProcess::~WenzoProcess() {
    Stop();
}

bool WenzoProcess::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                             std::chrono::milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
}

bool WenzoProcess::Start(const WenzoSettings& settings, const std::string& tickerUrl, Point windowPlace,
                         std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + " (see " + m_logPath + ")";
        return false;
    };
    std::remove(m_statsPath.c_str());
    {
        std::ofstream ini(m_configPath, std::ios::trunc);
        ini << "[SPEED]\nPlaySpeed:=" << settings.playSpeed << "\n[GENERAL]\nAlwaysHint:=" << settings.alwaysHint
            << "\nMinimizeToTray:=0\nAlwaysOnTop:=" << settings.alwaysOnTop
            << "\n[AUTO-PLAY]\nAlwaysPlayAgain:=" << settings.alwaysPlayAgain << "\nPlayTime:=" << settings.playTime
            << "\n[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=\n";
        if (!ini) return fail("cannot write " + m_configPath);
    }
    const std::vector<std::string> args = {
        WENZO_PROGRAM,  "--config",
        m_configPath,   "--stats-log",
        m_statsPath,    "--trace-status",
        "--ticker-url", tickerUrl.empty() ? "http://127.0.0.1:1/tickertext/ticker.txt" : tickerUrl,
        "--platform",   "x11"};
    // The test runner sets the offscreen Qt platform for the unit tests; this one is a real window.
    const std::vector<std::string> env = {"DISPLAY=" + m_desktop.DisplayName(), "QT_QPA_PLATFORM=xcb"};
    std::string why;
    if (!m_process.Start(args, env, m_logPath, false, &why)) return fail("wenzo: " + why);

    m_window = 0;
    m_clientOrigin.reset();
    if (!WaitUntil([&] { return Window() != 0 || !m_process.Running(); }, std::chrono::seconds(30)) || !m_window)
        return fail(m_process.Running() ? "no Wenzo window within 30 s" : "wenzo ended at start-up");
    // Out of the game's way: the page centres the game, so the left edge of the screen is free.
    m_desktop.MoveWindow(m_window, windowPlace);
    const bool placed = WaitUntil(
        [&] {
            Rect r;
            if (!m_desktop.Platform().WindowRect(m_window, r) || r.left > windowPlace.x + 20 ||
                r.top > windowPlace.y + 40)
                return false;
            m_clientOrigin.reset();
            return ClientOrigin().has_value();
        },
        std::chrono::seconds(20));
    if (!placed) {
        m_desktop.Save(m_desktop.Screenshot(), m_name + "-no-buttons");
        return fail("Wenzo's window did not show its buttons where it was moved to");
    }
    return true;
}

WindowHandle WenzoProcess::Window() {
    if (m_window && m_desktop.Platform().IsWindow(m_window)) return m_window;
    m_window = 0;
    for (WindowHandle w : m_desktop.Platform().TopLevelWindows())
        if (m_desktop.Platform().WindowTitle(w).starts_with(kTitlePrefix)) m_window = w;
    return m_window;
}

std::optional<Point> WenzoProcess::FindFace(const Bitmap& picture, const Rect& where, AutoPlayFace* face) {
    const Bitmap area = Crop(picture, where);
    for (const FaceId& f : kAutoPlayFaces) {
        const BitmapPtr templ = LoadResourceBitmap(f.id);
        Point centre;
        if (templ && FindTemplate(&area, templ.get(), centre)) {
            if (face) *face = f.face;
            return Point{where.left + centre.x - templ->Width() / 2, where.top + centre.y - templ->Height() / 2};
        }
    }
    return std::nullopt;
}

std::optional<Point> WenzoProcess::ClientOrigin() {
    if (m_clientOrigin) return m_clientOrigin;
    Rect r;
    if (!Window() || !m_desktop.Platform().WindowRect(m_window, r)) return std::nullopt;
    const Size screenSize = m_desktop.ScreenSize();
    const Rect where{std::max(0, r.left), std::max(0, r.top), std::min(screenSize.width, r.right),
                     std::min(screenSize.height, r.bottom)};
    if (where.Width() < kButtonSize.width || where.Height() < kButtonSize.height) return std::nullopt;
    const Bitmap screen = m_desktop.Platform().CaptureScreen(where);
    const auto face = FindFace(screen, {0, 0, screen.Width(), screen.Height()}, nullptr);
    if (!face) return std::nullopt;
    m_clientOrigin = Point{where.left + face->x - kAutoPlayAt.x, where.top + face->y - kAutoPlayAt.y};
    return m_clientOrigin;
}

Rect WenzoProcess::ClientRect(int x, int y, int width, int height) {
    const Point o = ClientOrigin().value_or(Point{0, 0});
    return {o.x + x, o.y + y, o.x + x + width, o.y + y + height};
}

void WenzoProcess::Click(Button button) {
    const Point o = ClientOrigin().value_or(Point{0, 0});
    const Point places[] = {{6, 235}, {6, 269}, {114, 235}, {114, 269}};
    const Point p = places[static_cast<int>(button)];
    m_desktop.ClickAt({o.x + p.x + kButtonSize.width / 2, o.y + p.y + kButtonSize.height / 2});
}

void WenzoProcess::Press(Point screen) {
    X11Platform& platform = m_desktop.Platform();
    platform.SetCursorPos(screen);
    platform.SendInput({InputRecord::Mouse(InputFlags::kMouseLeftDown)});
}

void WenzoProcess::Release() {
    m_desktop.Platform().SendInput({InputRecord::Mouse(InputFlags::kMouseLeftUp)});
}

WenzoProcess::AutoPlayFace WenzoProcess::CurrentAutoPlayFace() {
    const Rect button = ClientRect(kAutoPlayAt.x - 4, kAutoPlayAt.y - 4, kButtonSize.width + 8, kButtonSize.height + 8);
    const Bitmap picture = m_desktop.Platform().CaptureScreen(button);
    AutoPlayFace face = AutoPlayFace::None;
    FindFace(picture, {0, 0, picture.Width(), picture.Height()}, &face);
    return face;
}

std::vector<std::string> WenzoProcess::StatusTexts() const {
    std::vector<std::string> texts;
    std::istringstream log(Log());
    std::string line;
    while (std::getline(log, line))
        if (line.starts_with(kStatusPrefix)) texts.push_back(line.substr(std::string_view(kStatusPrefix).size()));
    return texts;
}

bool WenzoProcess::WaitForStatus(const std::string& text, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            const auto texts = StatusTexts();
            return !texts.empty() && texts.back() == text;
        },
        timeout);
}

std::vector<StatsLine> WenzoProcess::Stats() const {
    std::vector<StatsLine> lines;
    std::istringstream in(ReadFile(m_statsPath));
    std::string line;
    while (std::getline(in, line)) {
        StatsLine s;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        char extra = 0;
        if (std::sscanf(line.c_str() + comma + 1, "%d,%d,%d,%d,%d%c", &s.rounds, &s.score, &s.tokens, &s.highScore,
                        &s.tokensTotal, &extra) == 5)
            lines.push_back(s);
    }
    return lines;
}

std::string WenzoProcess::Log() const {
    return ReadFile(m_logPath);
}

bool WenzoProcess::CloseWithEscape(std::chrono::milliseconds timeout, int* status) {
    if (!Window()) return false;
    // Escape goes to the window with the keyboard focus: bring Wenzo's to the front first, with a
    // click on its status bar, where nothing reacts to it.
    m_desktop.Platform().SetForegroundWindow(m_window);
    const Rect bar = ClientRect(20, 318, 1, 1);
    m_desktop.ClickAt({bar.left, bar.top});
    WaitUntil([&] { return m_desktop.Platform().ForegroundWindow() == m_window; }, std::chrono::seconds(3));
    m_desktop.PressKeys(0, {VirtualKey::kEscape});
    return m_process.WaitForExit(timeout, status);
}
