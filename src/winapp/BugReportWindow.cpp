/*
 * Builds one non-modal bug report window with raw Win32 calls. Open creates a popup with summary
 * and details edit boxes, a status line and Save and Close buttons, and keeps its handle in s_hWnd
 * and the caller's origin in s_origin. WindowProc enables Save only while the summary holds a
 * character other than a space or tab, calls OnSave when Save is pressed, and destroys the window
 * on Close, Cancel or WM_CLOSE. WM_DESTROY clears s_hWnd, so the next Open builds a new window.
 * OnSave formats the report, and SaveReport writes it to a new file under ReportFolder, whose
 * outcome the status line shows.
 */
#include "winapp/BugReportWindow.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/Platform.h"

HWND BugReportWindow::s_hWnd = nullptr;
std::string BugReportWindow::s_origin;

namespace {

enum : int { kSummary = 101, kDetails = 102, kSave = 103, kClose = 104, kStatus = 105 };

// Reads a control's text through the ANSI API. The buffer is one longer than the length to leave
// room for the terminator, and the string stops at the first NUL, so an empty control gives an
// empty string.
std::string Text(HWND window) {
    const int n = GetWindowTextLengthA(window);
    std::vector<char> text(static_cast<size_t>(n) + 1);
    GetWindowTextA(window, text.data(), n + 1);
    return text.data();
}

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int id, int x, int y, int w, int h) {
    HWND child = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    // Every control gets the stock GUI font; stock objects are not deleted by the caller.
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return child;
}

// Formats the current local time; the two formats used here produce 15 and 19 characters, both of
// which fit the 32-byte buffer.
std::string Now(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char text[32] = {};
    std::strftime(text, sizeof(text), format, &local);
    return text;
}

}  // namespace

std::string BugReportWindow::ReportFolder() {
    char appData[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA("APPDATA", appData, MAX_PATH);
    // A result of 0 means the variable is not set, and a result of MAX_PATH or more means it did
    // not fit; both give an empty folder.
    if (n == 0 || n >= MAX_PATH) return {};
    return std::string(appData) + "\\Wenzo\\bug-reports";
}

std::string BugReportWindow::SaveReport(const std::string& text) {
    const std::string folder = ReportFolder();
    if (folder.empty()) return {};
    // CreateDirectoryA does not create parent folders, so the parent folder is made first and then
    // bug-reports. A call that fails because the folder already exists is ignored, and any real
    // failure shows up when CreateFileA fails.
    CreateDirectoryA(folder.substr(0, folder.rfind('\\')).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string stem = folder + "\\bug-report-" + Now("%Y%m%d-%H%M%S");
    // Up to 999 names are tried for the same second: for example stem.txt, then stem-2.txt, then
    // stem-3.txt; if all of them exist, the result is empty.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = n == 1 ? stem + ".txt" : stem + "-" + std::to_string(n) + ".txt";
        // CREATE_NEW: an earlier report of the same second is never overwritten.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // Any open error other than an existing file ends the save.
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return {};
        }
        DWORD written = 0;
        const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
        // A failed or short write deletes the partial file, so no cut-off report is left behind.
        if (!ok || written != text.size()) {
            DeleteFileA(path.c_str());
            return {};
        }
        return path;
    }
    return {};
}

HWND BugReportWindow::Open(std::string_view origin, HWND owner) {
    // While the window exists, a second Open only shows and focuses it and keeps the first origin.
    if (s_hWnd && IsWindow(s_hWnd)) {
        ShowWindow(s_hWnd, SW_SHOW);
        SetForegroundWindow(s_hWnd);
        return s_hWnd;
    }
    // The origin is stored before the window is created and goes into the header of every report
    // saved from it.
    s_origin.assign(origin);
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);  // fails harmlessly once registered
    // A fixed frame of 440 by 400 pixels; the controls below are placed in pixels inside it.
    s_hWnd = CreateWindowExA(WS_EX_DLGMODALFRAME, kClassName, kTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             CW_USEDEFAULT, CW_USEDEFAULT, 440, 400, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!s_hWnd) return nullptr;
    HWND w = s_hWnd;
    Child(w, "STATIC",
          "Describe what went wrong. The report is saved as a text file on this computer; nothing is sent by "
          "itself. Attach the file to a message to the maker's support.",
          0, -1, 10, 8, 410, 44);
    Child(w, "STATIC", "Summary:", 0, -1, 10, 56, 200, 16);
    Child(w, "EDIT", "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kSummary, 10, 74, 410, 22);
    Child(w, "STATIC", "Details:", 0, -1, 10, 102, 200, 16);
    Child(w, "EDIT", "", WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
          kDetails, 10, 120, 410, 160);
    Child(w, "STATIC", "", 0, kStatus, 10, 288, 410, 34);
    HWND save = Child(w, "BUTTON", "Save Report", WS_TABSTOP | BS_DEFPUSHBUTTON, kSave, 240, 330, 88, 26);
    Child(w, "BUTTON", "Close", WS_TABSTOP, kClose, 332, 330, 88, 26);
    // Save starts disabled because the summary starts empty; the summary's EN_CHANGE notification
    // turns it on.
    EnableWindow(save, FALSE);
    ShowWindow(w, SW_SHOW);
    return w;
}

void BugReportWindow::OnSave(HWND hwnd) {
    const Size screen = CurrentPlatform().ScreenSize();
    std::string details = Text(GetDlgItem(hwnd, kDetails));
    // Lines end in CRLF so the text file reads correctly in Windows editors; the summary and
    // details are inserted as typed.
    const std::string text = "Vexlo Wenzo bug report\r\nStarted from: " + s_origin + "\r\nWritten: " +
                             Now("%Y-%m-%dT%H:%M:%S") + "\r\n\r\nSummary: " + Text(GetDlgItem(hwnd, kSummary)) +
                             "\r\n\r\nDetails:\r\n" + details + "\r\n\r\nProgram: Vexlo Wenzo " + WENZO_VERSION +
                             "\r\nPlatform: " + std::string(CurrentPlatform().Name()) + "\r\nScreen: " +
                             std::to_string(screen.width) + " x " + std::to_string(screen.height) + "\r\n";
    const std::string path = SaveReport(text);
    // On failure the status line names the folder rather than a path, because no file was kept.
    const std::string status =
        path.empty() ? "The report could not be saved in " + ReportFolder() + "." : "Saved as " + path;
    SetDlgItemTextA(hwnd, kStatus, status.c_str());
}

LRESULT CALLBACK BugReportWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kSummary && HIWORD(wParam) == EN_CHANGE) {
                const std::string summary = Text(GetDlgItem(hwnd, kSummary));
                // A summary of only spaces and tabs keeps Save disabled: "  " gives npos, so the
                // button stays off.
                EnableWindow(GetDlgItem(hwnd, kSave), summary.find_first_not_of(" \t") != std::string::npos);
            } else if (LOWORD(wParam) == kSave) {
                OnSave(hwnd);
            } else if (LOWORD(wParam) == kClose || LOWORD(wParam) == IDCANCEL) {
                // Close and IDCANCEL both destroy the window rather than hide it, so WM_DESTROY
                // clears the stored handle.
                DestroyWindow(hwnd);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            // The handle is cleared only if this is the recorded window.
            if (s_hWnd == hwnd) s_hWnd = nullptr;
            return 0;
        default:
            return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
