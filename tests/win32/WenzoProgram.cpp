#include "WenzoProgram.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "PracticeProgram.h"
#include "pixels/BmpFile.h"
#include "pixels/TemplateSearch.h"
#include "screen/Input.h"

#ifndef WENZO_PROGRAM
#error "WENZO_PROGRAM names wenzo.exe"
#endif

namespace {

constexpr const char* kTitlePrefix = "Vexlo Wenzo";
constexpr const char* kStatusPrefix = "wenzo: status: ";

struct FaceId {
    int id;
    WenzoProgram::AutoPlayFace face;
};
// Normal, hover and pressed faces of AutoPlay, then of Stop.
constexpr FaceId kAutoPlayFaces[] = {
    {150, WenzoProgram::AutoPlayFace::AutoPlay}, {151, WenzoProgram::AutoPlayFace::AutoPlay},
    {152, WenzoProgram::AutoPlayFace::AutoPlay}, {153, WenzoProgram::AutoPlayFace::Stop},
    {154, WenzoProgram::AutoPlayFace::Stop},     {155, WenzoProgram::AutoPlayFace::Stop},
};

HWND ToHwnd(WindowHandle w) {
    return reinterpret_cast<HWND>(w);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

WenzoProgram::WenzoProgram(std::string artefacts, std::string name)
    : m_artefacts(std::move(artefacts)),
      m_name(std::move(name)),
      m_tracePath(m_artefacts + "/" + m_name + ".log"),
      m_statsPath(m_artefacts + "/" + m_name + "-stats.csv"),
      m_configPath(m_artefacts + "/" + m_name + ".ini") {}

WenzoProgram::~WenzoProgram() {
    Stop();
}

bool WenzoProgram::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                             std::chrono::milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(poll);
    }
}

bool WenzoProgram::Start(const WenzoSettings& settings, Point windowPlace, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why + " (see " + m_tracePath + ")";
        return false;
    };
    Stop();
    std::remove(m_statsPath.c_str());
    std::remove(m_tracePath.c_str());
    {
        std::ofstream ini(m_configPath, std::ios::trunc);
        ini << "[SPEED]\nPlaySpeed:=" << settings.playSpeed << "\n[GENERAL]\nAlwaysHint:=" << settings.alwaysHint
            << "\nMinimizeToTray:=0\nAlwaysOnTop:=" << settings.alwaysOnTop
            << "\n[AUTO-PLAY]\nAlwaysPlayAgain:=" << settings.alwaysPlayAgain << "\nPlayTime:=" << settings.playTime
            << "\n[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=\n";
        if (!ini) return fail("cannot write " + m_configPath);
    }
    // No news from anywhere: a closed local port.
    const std::vector<std::string> args = {
        "--config",     m_configPath, "--stats-log",  m_statsPath,
        "--trace-file", m_tracePath,  "--ticker-url", "http://127.0.0.1:1/tickertext/ticker.txt"};
    const std::wstring program = WindowsPath(WENZO_PROGRAM);
    std::wstring commandLine = L"\"" + program + L"\"";
    for (const std::string& a : args) commandLine += L" \"" + Widen(a) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return fail("cannot start " + std::string(WENZO_PROGRAM));
    }
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_processId = info.dwProcessId;

    m_window = 0;
    m_clientOrigin.reset();
    const auto findWindow = [&] {
        for (WindowHandle w : CurrentPlatform().TopLevelWindows()) {
            DWORD owner = 0;
            GetWindowThreadProcessId(ToHwnd(w), &owner);
            if (owner == m_processId && IsWindowVisible(ToHwnd(w)) &&
                CurrentPlatform().WindowTitle(w).starts_with(kTitlePrefix)) {
                m_window = w;
                return true;
            }
        }
        return !Running();
    };
    if (!WaitUntil(findWindow, std::chrono::seconds(30)) || !m_window)
        return fail(Running() ? "no Wenzo window within 30 s" : "wenzo.exe ended at start-up");
    SetWindowPos(ToHwnd(m_window), nullptr, windowPlace.x, windowPlace.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const bool placed = WaitUntil(
        [&] {
            Rect r;
            if (!CurrentPlatform().WindowRect(m_window, r) || r.left != windowPlace.x || r.top != windowPlace.y)
                return false;
            m_clientOrigin.reset();
            return ClientOrigin().has_value();
        },
        std::chrono::seconds(20));
    if (!placed) return fail("Wenzo's window did not show its buttons where it was moved to");
    return true;
}

bool WenzoProgram::Running() const {
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

std::optional<unsigned long> WenzoProgram::ExitStatus() const {
    DWORD code = 0;
    if (!m_process || Running() || !GetExitCodeProcess(m_process, &code)) return std::nullopt;
    return code;
}

void WenzoProgram::Stop() {
    if (!m_process) return;
    if (Running()) {
        TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 10000);
    }
    CloseHandle(m_process);
    m_process = nullptr;
    m_processId = 0;
    m_window = 0;
}

std::optional<Point> WenzoProgram::FindFace(const Bitmap& picture, AutoPlayFace* face) {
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

std::optional<Point> WenzoProgram::ClientOrigin() {
    if (m_clientOrigin) return m_clientOrigin;
    Rect r;
    if (!m_window || !CurrentPlatform().WindowRect(m_window, r)) return std::nullopt;
    const Size screen = CurrentPlatform().ScreenSize();
    const Rect where{std::max(0, r.left), std::max(0, r.top), std::min(screen.width, r.right),
                     std::min(screen.height, r.bottom)};
    if (where.Width() < kButtonSize.width || where.Height() < kButtonSize.height) return std::nullopt;
    const auto face = FindFace(CurrentPlatform().CaptureScreen(where), nullptr);
    if (!face) return std::nullopt;
    m_clientOrigin = Point{where.left + face->x - kAutoPlayAt.x, where.top + face->y - kAutoPlayAt.y};
    return m_clientOrigin;
}

Rect WenzoProgram::ClientRect(int x, int y, int width, int height) {
    const Point o = ClientOrigin().value_or(Point{0, 0});
    return {o.x + x, o.y + y, o.x + x + width, o.y + y + height};
}

void WenzoProgram::ClickAt(Point screen) {
    MoveMouseAbsolute(screen.x, screen.y);
    CurrentPlatform().SendInput(
        {InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
}

void WenzoProgram::Click(Button button) {
    const Point o = ClientOrigin().value_or(Point{0, 0});
    const Point places[] = {{6, 235}, {6, 269}, {114, 235}, {114, 269}};
    const Point p = places[static_cast<int>(button)];
    ClickAt({o.x + p.x + kButtonSize.width / 2, o.y + p.y + kButtonSize.height / 2});
}

void WenzoProgram::Press(Point screen) {
    MoveMouseAbsolute(screen.x, screen.y);
    CurrentPlatform().SendInput({InputRecord::Mouse(InputFlags::kMouseLeftDown)});
}

void WenzoProgram::Release() {
    CurrentPlatform().SendInput({InputRecord::Mouse(InputFlags::kMouseLeftUp)});
}

WenzoProgram::AutoPlayFace WenzoProgram::CurrentAutoPlayFace() {
    const Rect button = ClientRect(kAutoPlayAt.x - 4, kAutoPlayAt.y - 4, kButtonSize.width + 8, kButtonSize.height + 8);
    AutoPlayFace face = AutoPlayFace::None;
    FindFace(CurrentPlatform().CaptureScreen(button), &face);
    return face;
}

std::vector<std::string> WenzoProgram::StatusTexts() const {
    std::vector<std::string> texts;
    std::istringstream log(ReadFile(m_tracePath));
    std::string line;
    while (std::getline(log, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with(kStatusPrefix)) texts.push_back(line.substr(std::string_view(kStatusPrefix).size()));
    }
    return texts;
}

bool WenzoProgram::WaitForStatus(const std::string& text, std::chrono::milliseconds timeout, bool ignoreCase) {
    const auto same = [&](const std::string& seen) {
        return ignoreCase ? std::equal(seen.begin(), seen.end(), text.begin(), text.end(),
                                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })
                          : seen == text;
    };
    return WaitUntil(
        [&] {
            const auto texts = StatusTexts();
            return !texts.empty() && same(texts.back());
        },
        timeout);
}

std::vector<StatsLine> WenzoProgram::Stats() const {
    std::vector<StatsLine> lines;
    std::istringstream in(ReadFile(m_statsPath));
    std::string line;
    while (std::getline(in, line)) {
        StatsLine s;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        char extra = 0;
        if (std::sscanf(line.c_str() + comma + 1, "%d,%d,%d,%d,%d%c", &s.rounds, &s.score, &s.tokens, &s.highScore,
                        &s.tokensTotal, &extra) >= 5)
            lines.push_back(s);
    }
    return lines;
}

bool WenzoProgram::CloseWithEscape(std::chrono::milliseconds timeout, int* status) {
    if (!m_window || !Running()) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int press = 1; Running() && std::chrono::steady_clock::now() < deadline; ++press) {
        // Escape goes to the window with the keyboard focus: bring Wenzo's to the front first, with
        // a click on its status bar, where nothing reacts to it.
        CurrentPlatform().SetForegroundWindow(m_window);
        const Rect bar = ClientRect(20, 318, 1, 1);
        ClickAt({bar.left, bar.top});
        WaitUntil([&] { return CurrentPlatform().ForegroundWindow() == m_window; }, std::chrono::seconds(3));
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(GetWindowThreadProcessId(ToHwnd(m_window), nullptr), &gui);
        CurrentPlatform().SendInput(
            {InputRecord::Key(VirtualKey::kEscape), InputRecord::Key(VirtualKey::kEscape, InputFlags::kKeyUp)});
        if (WaitForSingleObject(m_process, 5000) == WAIT_OBJECT_0) break;
        // Seen under Wine now and then: the key reached no window of Wenzo's. Said, and pressed again,
        // as a user would.
        std::cerr << "Escape " << press << " did not end Wenzo (its active window "
                  << reinterpret_cast<uintptr_t>(gui.hwndActive) << ", focus "
                  << reinterpret_cast<uintptr_t>(gui.hwndFocus) << ", main window " << m_window << ")\n";
    }
    if (Running()) return false;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    if (status) *status = static_cast<int>(code);
    return true;
}
