#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameTitle.h"
#include "platform/Platform.h"

// vexlo-practice.exe started by a test: its process, its window as the Win32 backend's window
// discovery finds it, and the game's state as its title shows it. The process is ended, by its id,
// when the object goes.
class PracticeProgram {
public:
    PracticeProgram() = default;
    ~PracticeProgram();
    PracticeProgram(const PracticeProgram&) = delete;
    PracticeProgram& operator=(const PracticeProgram&) = delete;

    // Starts the program with the arguments and waits (up to the time given) until its window is
    // among the candidate windows. False, with the reason, when it does not come.
    bool Start(const std::vector<std::string>& arguments, std::chrono::seconds timeout, std::string* error);
    void Stop();
    bool Running() const;

    WindowHandle Window() const { return m_window; }
    // The frame's top-left corner on the screen (the window's client area).
    Point FrameOrigin() const;
    // The frame's top-left corner in window coordinates (from the outer rectangle's corner).
    Point FrameInWindow() const;
    // Moves the window so that the frame's top-left corner is at the screen point (also off the screen).
    bool MoveFrameTo(Point screen);
    // The title as the system holds it (UTF-8), and the game's state read from it.
    std::string Title() const;
    std::optional<GameTitle> State() const;
    // Waits, up to the time given, until the state passes the check; the last state read goes to last.
    bool WaitForState(const std::function<bool(const GameTitle&)>& check, std::chrono::milliseconds timeout,
                      GameTitle* last = nullptr) const;

    // Runs the program with the arguments to its end (up to the time given) and returns its exit
    // status; -1 when it could not start or did not end.
    static int RunToEnd(const std::vector<std::string>& arguments, std::chrono::seconds timeout);

private:
    void* m_process = nullptr;
    unsigned long m_processId = 0;
    WindowHandle m_window = 0;
};

// A path the build gave (a POSIX path under Wine) as Windows takes it.
std::wstring WindowsPath(const std::string& path);
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
