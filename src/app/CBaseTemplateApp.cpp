#include "app/CBaseTemplateApp.h"

#include <QEventLoop>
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
        dialog->SetTraceStatus(m_bTraceStatus);
        dialog->InitDialog();
        if (!m_startupProblem.empty()) {
            const std::string& said = m_startupBrief.empty() ? m_startupProblem : m_startupBrief;
            dialog->SetLabelText(0, said, true);
            dialog->SetSlotToolTip(0, QString::fromStdString(m_startupProblem));
            if (m_problemBlinds) {
                dialog->SetBlindReason(said);
            }
        }
        // Not exec(): hiding a dialog ends its exec() loop, and the window hides into the tray.
        // The run ends when the dialog finishes (close, Escape, Exit).
        QEventLoop loop;
        QObject::connect(dialog.get(), &QDialog::finished, &loop, &QEventLoop::quit);
        dialog->show();
        loop.exec();
        m_pMainWnd = nullptr;
    }
    SetCurrentTimerHost(nullptr);
    return false;
}
