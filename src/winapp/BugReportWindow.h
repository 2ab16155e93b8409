#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The non-modal "Send Bug Report" window of class "libBRDlg". While it is open the monitoring
// cycle pauses (it finds the window by class and title). The report is saved as a text file in
// %APPDATA%\Wenzo\bug-reports, never over an existing file, and the window says where.
class BugReportWindow {
public:
    static constexpr const char* kClassName = "libBRDlg";
    static constexpr const char* kTitle = "Send Bug Report";

    // Opens the window, or brings the open one to the front; its handle.
    static HWND Open(std::string_view origin, HWND owner);
    static HWND OpenWindow() { return s_hWnd; }

    // <%APPDATA%>\Wenzo\bug-reports; empty without a user data folder.
    static std::string ReportFolder();
    // Saves the text under a new name there; the path, or empty on failure.
    static std::string SaveReport(const std::string& text);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void OnSave(HWND hwnd);

    static HWND s_hWnd;
    static std::string s_origin;
};
