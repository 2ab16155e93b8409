/*
 * Runs the program under test as a child process and reaches its main window through Win32 calls
 * and the platform from WenzoUnderTest. Start writes the settings and launches the executable with
 * its config, statistics and trace paths. It then polls the top-level windows until a visible one
 * of the new process carries the title prefix, moves it, and waits until the buttons show there.
 * The process handle, id and window are kept as members; Stop ends the process and clears all
 * three, and both Start and the destructor call it. CloseWithEscape ends the program as a user
 * would, by bringing its window forward and pressing Escape.
 */
#include "WenzoProgram.h"

#include <windows.h>

#include <iostream>

#include "PracticeProgram.h"
#include "screen/Input.h"

#ifndef WENZO_PROGRAM
#error "WENZO_PROGRAM names wenzo.exe"
#endif

namespace {

HWND ToHwnd(WindowHandle w) {
    return reinterpret_cast<HWND>(w);
}

}  // namespace

WenzoProgram::WenzoProgram(std::string artefacts, std::string name)
    : WenzoUnderTest(CurrentPlatform(), std::move(artefacts), std::move(name)) {}

WenzoProgram::~WenzoProgram() {
    Stop();
}

bool WenzoProgram::Start(const WenzoSettings& settings, Point windowPlace, std::string* error) {
    // Every failure message points at the trace file, which holds the program's own account of
    // start-up; returning false lets each failure path be a single return.
    auto fail = [&](const std::string& why) {
        if (error) *error = why + " (see " + TracePath() + ")";
        return false;
    };
    // A program left from an earlier Start is ended first, so the handle, id and window never mix
    // two processes.
    Stop();
    if (!WriteSettings(settings, error)) return false;
    // No news from anywhere: a closed local port.
    const std::vector<std::string> args = {
        "--config",     ConfigPath(), "--stats-log",  StatsPath(),
        "--trace-file", TracePath(),  "--ticker-url", "http://127.0.0.1:1/tickertext/ticker.txt"};
    const std::wstring program = WindowsPath(WENZO_PROGRAM);
    std::wstring commandLine = L"\"" + program + L"\"";
    // Each argument is quoted, so paths with spaces stay single arguments.
    for (const std::string& a : args) commandLine += L" \"" + Widen(a) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The command line buffer must be writable for CreateProcessW, which is why commandLine is not
    // const.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        return fail("cannot start " + std::string(WENZO_PROGRAM));
    }
    // The thread handle is never used and is closed at once; the process handle stays open for
    // Running, ExitStatus and Stop.
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_processId = info.dwProcessId;

    m_window = 0;
    m_clientOrigin.reset();
    // Returns true also when the process has ended, so a crash stops the 30 s wait early; m_window
    // then stays 0, and the check after the wait tells the two cases apart.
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
    // Only the position changes; size, Z order and activation are kept.
    SetWindowPos(ToHwnd(m_window), nullptr, windowPlace.x, windowPlace.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The move counts only once the buttons are drawn at the new place, which also shows the
    // window repainted after moving.
    const bool placed = WaitUntil([&] { return ShowsButtonsAt(windowPlace, 0); }, std::chrono::seconds(20));
    if (!placed) return fail("Wenzo's window did not show its buttons where it was moved to");
    return true;
}

bool WenzoProgram::Running() const {
    // A zero timeout only samples the process, and WAIT_TIMEOUT means it still runs; a null
    // handle, before Start or after Stop, counts as not running.
    return m_process && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

std::optional<unsigned long> WenzoProgram::ExitStatus() const {
    DWORD code = 0;
    // Nothing is returned while the process runs, since GetExitCodeProcess would then report
    // STILL_ACTIVE rather than an exit code.
    if (!m_process || Running() || !GetExitCodeProcess(m_process, &code)) return std::nullopt;
    return code;
}

void WenzoProgram::Stop() {
    if (!m_process) return;
    if (Running()) {
        // Exit code 1 marks a forced end; the wait is capped at 10 s before the handle is closed.
        TerminateProcess(m_process, 1);
        WaitForSingleObject(m_process, 10000);
    }
    CloseHandle(m_process);
    m_process = nullptr;
    m_processId = 0;
    m_window = 0;
}

void WenzoProgram::MovePointer(Point screen) {
    MoveMouseAbsolute(screen.x, screen.y);
}

bool WenzoProgram::CloseWithEscape(std::chrono::milliseconds timeout, int* status) {
    if (!m_window || !Running()) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The deadline is only checked before each press, and one pass can wait up to 3 s plus 5 s, so
    // the call may run past timeout by that much.
    for (int press = 1; Running() && std::chrono::steady_clock::now() < deadline; ++press) {
        // Escape goes to the window with the keyboard focus: bring Wenzo's to the front first, with
        // a click on its status bar, where nothing reacts to it.
        CurrentPlatform().SetForegroundWindow(m_window);
        const Rect bar = ClientRect(20, 318, 1, 1);
        ClickAt({bar.left, bar.top});
        WaitUntil([&] { return CurrentPlatform().ForegroundWindow() == m_window; }, std::chrono::seconds(3));
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        // The active and focus windows are read before the key is sent, only so that a press that
        // fails can report where the key went.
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
    // Out of time with the program still running; status is left untouched.
    if (Running()) return false;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    if (status) *status = static_cast<int>(code);
    return true;
}
