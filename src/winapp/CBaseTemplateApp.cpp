/*
 * Runs the main dialog modally inside InitInstance. The dialog is reachable through MainWnd only
 * while it runs and is destroyed when the function returns.
 */
#include "winapp/CBaseTemplateApp.h"

#include <memory>

#include "winapp/CBaseTemplateDlg.h"

bool CBaseTemplateApp::InitInstance() {
    auto dialog = std::make_unique<CBaseTemplateDlg>();
    m_pMainWnd = dialog.get();
    dialog->SetTrace(m_pTrace);
    dialog->DoModal(nullptr);
    m_pMainWnd = nullptr;
    return false;
}
