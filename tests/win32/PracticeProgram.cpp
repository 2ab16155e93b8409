/*
 * Starts vexlo-practice.exe as a child process for tests and follows it through one
 * PracticeProgram. Start launches it and polls the candidate windows until one owned by its
 * process id appears; window geometry, moves and the title are then read through that handle. The
 * game's state comes from parsing the title, and WaitForState polls it. Stop, also run by the
 * destructor and at the start of Start, ends the process and clears the handle, id and window.
 * RunToEnd is a separate one-shot path for runs expected to exit on their own.
 */
#include "PracticeProgram.h"

#include <windows.h>

#include <thread>

#include "screen/WindowDiscovery.h"

#ifndef WENZO_PRACTICE_PROGRAM
#error "WENZO_PRACTICE_PROGRAM names vexlo-practice.exe"
#endif

namespace {

HWND ToHwnd(WindowHandle w) {
    return reinterpret_cast<HWND>(w);
}

// One argument as the program's command-line parser will split it back out.
std::wstring Quoted(const std::wstring& argument) {
    // An argument with no space, tab or quote passes as it is; an empty one is quoted, giving "".
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes only escape when a quote follows: n of them before a quote become 2n+1 so
        // the quote stays literal, and elsewhere they stay n. For example, a\"b becomes "a\\\"b".
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

HANDLE Launch(const std::vector<std::string>& arguments, unsigned long* processId) {
    const std::wstring program = WindowsPath(WENZO_PRACTICE_PROGRAM);
    std::wstring commandLine = Quoted(program);
    for (const std::string& a : arguments) commandLine += L" " + Quoted(Widen(a));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets the string's writable buffer.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return nullptr;
    }
    // Only the process handle is returned; the caller must close it.
    CloseHandle(info.hThread);
    if (processId) *processId = info.dwProcessId;
    return info.hProcess;
}

}  // namespace

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    // The first call, with no buffer, returns the needed length; a failed conversion gives 0 and
    // so an empty result.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring WindowsPath(const std::string& path) {
    std::wstring out = Widen(path);
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    // Wine shows the POSIX file system as drive Z:.
    if (!path.empty() && path.front() == '/') out = L"Z:" + out;
    return out;
}

PracticeProgram::~PracticeProgram() {
    Stop();
}

bool PracticeProgram::Start(const std::vector<std::string>& arguments, std::chrono::seconds timeout,
                            std::string* error) {
    // Starting again first ends any process this object already holds.
    Stop();
    m_process = Launch(arguments, &m_processId);
    if (!m_process) {
        if (error) *error = "cannot start " + std::string(WENZO_PRACTICE_PROGRAM);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 50 ms and gives up early if the process exits, so a crash is reported without
    // waiting for the whole timeout.
    while (std::chrono::steady_clock::now() < deadline && Running()) {
        std::vector<WindowHandle> candidates;
        EnumCandidateWindows(candidates);
        for (const WindowHandle w : candidates) {
            DWORD owner = 0;
            GetWindowThreadProcessId(ToHwnd(w), &owner);
            if (owner == m_processId) {
                m_window = w;
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (error) *error = Running() ? "its window is not among the candidate windows" : "it ended without a window";
    return false;
}

void PracticeProgram::Stop() {
    if (!m_process) return;
    // A zero-wait WAIT_TIMEOUT means the process still runs; it is terminated with code 1 and
    // given up to 10 s before its handle is closed.
    if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 10000);
    }
    CloseHandle(m_process);
    m_process = nullptr;
    m_processId = 0;
    m_window = 0;
}

bool PracticeProgram::Running() const {
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

Point PracticeProgram::FrameOrigin() const {
    POINT p{0, 0};
    ClientToScreen(ToHwnd(m_window), &p);
    return {p.x, p.y};
}

// For example, an outer left of 100 and a client origin at 108 give an x offset of 8.
Point PracticeProgram::FrameInWindow() const {
    RECT outer{};
    GetWindowRect(ToHwnd(m_window), &outer);
    const Point origin = FrameOrigin();
    return {origin.x - outer.left, origin.y - outer.top};
}

bool PracticeProgram::MoveFrameTo(Point screen) {
    const Point now = FrameOrigin();
    RECT outer{};
    if (!GetWindowRect(ToHwnd(m_window), &outer)) return false;
    // The outer rectangle moves by the distance the client origin must travel: client at 200,
    // target 1820 and outer left 192 give a new left of 1812.
    SetWindowPos(ToHwnd(m_window), nullptr, outer.left + screen.x - now.x, outer.top + screen.y - now.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The move is confirmed by polling the client origin every 20 ms for up to 5 s; the result is
    // a final comparison.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(FrameOrigin() == screen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return FrameOrigin() == screen;
}

std::string PracticeProgram::Title() const {
    wchar_t buffer[512] = {};
    // Titles longer than 511 characters are cut, and n is clamped at 0 before the string is built.
    const int n = GetWindowTextW(ToHwnd(m_window), buffer, 512);
    return Narrow(std::wstring(buffer, static_cast<std::size_t>(std::max(n, 0))));
}

std::optional<GameTitle> PracticeProgram::State() const {
    return GameTitle::Parse(Title());
}

bool PracticeProgram::WaitForState(const std::function<bool(const GameTitle&)>& check,
                                   std::chrono::milliseconds timeout, GameTitle* last) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::optional<GameTitle> state = State();
        // last gets every title that parsed, even one failing the check, and titles that do not
        // parse are skipped. The state is read before the deadline is tested, so a zero timeout
        // still gives one try.
        if (state && last) *last = *state;
        if (state && check(*state)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int PracticeProgram::RunToEnd(const std::vector<std::string>& arguments, std::chrono::seconds timeout) {
    HANDLE process = Launch(arguments, nullptr);
    if (!process) return -1;
    const auto ms = static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count());
    DWORD status = static_cast<DWORD>(-1);
    // A timeout or an unreadable exit code both end with the process terminated and −1 returned.
    if (WaitForSingleObject(process, ms) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &status)) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
        status = static_cast<DWORD>(-1);
    }
    CloseHandle(process);
    return static_cast<int>(status);
}
