/*
 * Holds one output handle for trace lines, found in order: the inherited standard error, a console
 * of the parent attached for writing, then a file opened for appending. m_bOwned marks a handle
 * this class opened, which the destructor closes; an inherited standard error is left open.
 */
#include "winapp/TraceOutput.h"

TraceOutput::~TraceOutput() {
    if (m_bOwned && m_hOut) CloseHandle(m_hOut);
}

bool TraceOutput::Open(const std::string& fallbackFile) {
    HANDLE given = GetStdHandle(STD_ERROR_HANDLE);
    // A handle whose file type is unknown is passed over, so an unset or unusable standard error
    // falls through to the console.
    if (given && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN) {
        m_hOut = given;
        return true;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        HANDLE console = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            m_hOut = console;
            m_bOwned = true;
            return true;
        }
    }
    return !fallbackFile.empty() && OpenFile(fallbackFile);
}

bool TraceOutput::OpenFile(const std::string& path) {
    // Appended to, never replaced: an earlier run's trace stays readable.
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    m_hOut = file;
    m_bOwned = true;
    return true;
}

void TraceOutput::WriteLine(const std::string& line) {
    // Writing before a successful Open or OpenFile does nothing; the result of the write is not
    // checked.
    if (!m_hOut) return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(m_hOut, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
