#include "app/CBaseTemplateApp.h"

#include <memory>

#include "app/CBaseTemplateDlg.h"
#include "app/QtTimerHost.h"
#include "platform/TimerHost.h"

bool CBaseTemplateApp::InitInstance() {
    // Declared first so that it outlives the window whose timers it carries.
    QtTimerHost timers;
    SetCurrentTimerHost(&timers);
    {
        auto dialog = std::make_unique<CBaseTemplateDlg>();
        m_pMainWnd = dialog.get();
        dialog->InitDialog();
        if (!m_startupProblem.empty()) {
            dialog->SetLabelText(0, m_startupProblem, true);
        }
        dialog->exec();
        m_pMainWnd = nullptr;
    }
    SetCurrentTimerHost(nullptr);
    return false;
}
