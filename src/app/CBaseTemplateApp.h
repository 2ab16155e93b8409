#pragma once

#include <string>

class CBaseTemplateDlg;

// The application object: runs the main window on the Qt event loop until it finishes, with the Qt-backed
// timer host as the process-wide one for the run, and destroys it when it closes.
class CBaseTemplateApp {
public:
    CBaseTemplateApp() = default;
    virtual ~CBaseTemplateApp() = default;
    CBaseTemplateApp(const CBaseTemplateApp&) = delete;
    CBaseTemplateApp& operator=(const CBaseTemplateApp&) = delete;

    // What keeps the platform from working, shown once the window is up: in brief in the status line
    // (the whole text when there is no brief), and in full when the pointer rests on it.
    void SetStartupProblem(std::string brief, std::string text) {
        m_startupBrief = std::move(brief);
        m_startupProblem = std::move(text);
    }
    // The problem leaves the program without any window to look at: the status line keeps saying it.
    void SetProblemBlinds(bool blind) { m_problemBlinds = blind; }
    // Each change of the status line goes to stderr too (wenzo --trace-status).
    void SetTraceStatus(bool on) { m_bTraceStatus = on; }

    // Creates, runs and destroys the main window. False: the application has no loop of its own.
    bool InitInstance();

    // The main window while it runs; null before and after.
    CBaseTemplateDlg* MainWnd() const { return m_pMainWnd; }

private:
    CBaseTemplateDlg* m_pMainWnd = nullptr;
    std::string m_startupBrief;
    std::string m_startupProblem;
    bool m_problemBlinds = false;
    bool m_bTraceStatus = false;
};
