#pragma once

class CBaseTemplateDlg;
class TraceOutput;

// The application object: makes the main window, runs it modally and ends when it closes.
class CBaseTemplateApp {
public:
    CBaseTemplateApp() = default;
    virtual ~CBaseTemplateApp() = default;
    CBaseTemplateApp(const CBaseTemplateApp&) = delete;
    CBaseTemplateApp& operator=(const CBaseTemplateApp&) = delete;

    // Runs the main window to its end; false, so that no message loop of the application's own follows.
    virtual bool InitInstance();

    CBaseTemplateDlg* MainWnd() const { return m_pMainWnd; }
    void SetTrace(TraceOutput* trace) { m_pTrace = trace; }

private:
    CBaseTemplateDlg* m_pMainWnd = nullptr;
    TraceOutput* m_pTrace = nullptr;
};
