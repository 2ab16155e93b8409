#pragma once

#include <windows.h>

#include <string>

// Where --trace-status writes: a GUI program has no standard error of its own, so the lines go to
// the standard error it was given (a pipe or a file), else to the console of the program that
// started it, else to a file.
class TraceOutput {
public:
    TraceOutput() = default;
    ~TraceOutput();
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    // fallbackFile is used only when there is neither a standard error nor a console to attach to.
    bool Open(const std::string& fallbackFile);
    // Appends to this file only.
    bool OpenFile(const std::string& path);
    // One line; the newline is added.
    void WriteLine(const std::string& line);
    bool IsOpen() const { return m_hOut != nullptr; }

private:
    HANDLE m_hOut = nullptr;
    bool m_bOwned = false;
};
