/*
 * Binds the options dialog's controls to ProgramOptionsLogic. Initialisation sets up the speed
 * slider, the two icon buttons and the play-time list, then StartOptions takes over. Notifications
 * from the slider, buttons and list go to the logic's handlers, and the view overrides read and
 * write each control by id. Choosing and playing a file go through two replaceable function
 * objects, which default to a common open-file dialog and PlaySoundFile. OK ends the dialog only
 * after SaveSettings succeeds.
 */
#include "winui/CProgramOptions.h"

#include <commctrl.h>
#include <commdlg.h>

#include <vector>

#include "winui/StartupSound.h"

namespace {

// The file field starts as "*.wav", and the current path passed in is not used. The result is
// empty when the user cancels or the dialog fails.
std::string DefaultChooser(HWND owner, const std::string&) {
    char file[MAX_PATH] = "*.wav";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = "wav";
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    return GetOpenFileNameA(&ofn) ? std::string(file) : std::string();
}

}  // namespace

CProgramOptions::CProgramOptions(HICON testIcon, HICON browseIcon)
    : Win32Dialog(IDD),
      m_hTestIcon(testIcon),
      m_hBrowseIcon(browseIcon),
      m_chooser(DefaultChooser),
      m_player([](const std::string& path) { PlaySoundFile(path); }) {}

BOOL CProgramOptions::OnInitDialog() {
    HWND slider = GetDlgItem(IDC_SPEED);
    // TBM_SETRANGE takes the minimum in the low word of lParam and the maximum in the high word,
    // and a tick frequency of 1 puts a tick at every position.
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(kSpeedMin, kSpeedMax));
    SendMessageA(slider, TBM_SETTICFREQ, 1, 0);
    SendMessageA(GetDlgItem(IDC_BROWSE), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_hBrowseIcon));
    SendMessageA(GetDlgItem(IDC_TEST_SOUND), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_hTestIcon));
    HWND list = GetDlgItem(IDC_PLAY_TIME);
    for (const char* item : kPlayTimeItems) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Called last, once the slider range and list items exist, so any positions and indexes the
    // logic sets fall within them.
    StartOptions();
    return TRUE;
}

bool CProgramOptions::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    // A trackbar reports its moves through the parent's WM_HSCROLL with its own handle in lParam,
    // and matching that handle leaves other horizontal scrolls to the base class.
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_SPEED)) {
        UpdateSpeedLabel();
        result = 0;
        return true;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // Only clicks reach the handlers; other notifications fall through to the base class,
        // which handles OK and Cancel.
        if (code == BN_CLICKED) {
            switch (id) {
                case IDC_SOUND: OnSoundEnabling(); return true;
                case IDC_PLAY_AGAIN: OnPlayAgainRule(); return true;
                case IDC_TEST_SOUND: OnTestSound(); return true;
                case IDC_BROWSE: OnBrowse(); return true;
                case IDC_DEFAULT: OnDefaults(); return true;
                default: break;
            }
        }
        if (id == IDC_PLAY_TIME && code == CBN_SELCHANGE) {
            OnPlayTimeRule();
            return true;
        }
    }
    return Win32Dialog::OnMessage(message, wParam, lParam, result);
}

void CProgramOptions::OnOK() {
    // A failed save keeps the dialog open, so the user can press OK again or cancel.
    if (SaveSettings()) EndDialog(IDOK);
}

// When save is true, the check box is copied into state as 1 or 0. When it is false, the box is
// set from state, and any non-zero value checks it.
void CProgramOptions::ExchangeCheck(int id, int& state, bool save) {
    if (save) {
        state = IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED ? 1 : 0;
    } else {
        CheckDlgButton(m_hWnd, id, state ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CProgramOptions::ExchangeText(int id, std::string& text, bool save) {
    if (!save) {
        SetDlgItemTextA(m_hWnd, id, text.c_str());
        return;
    }
    HWND edit = GetDlgItem(id);
    const int n = GetWindowTextLengthA(edit);
    // The buffer is one longer than the text so the terminating null fits. For an empty field n is
    // 0, the buffer holds only the null, and text becomes empty.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    GetWindowTextA(edit, buffer.data(), n + 1);
    text = buffer.data();
}

int CProgramOptions::SliderPosition() const {
    return static_cast<int>(SendMessageA(GetDlgItem(IDC_SPEED), TBM_GETPOS, 0, 0));
}

void CProgramOptions::SetSliderPosition(int position) {
    // TRUE redraws the slider at its new position.
    SendMessageA(GetDlgItem(IDC_SPEED), TBM_SETPOS, TRUE, position);
}

int CProgramOptions::ListSelection() const {
    // CB_ERR (-1) when no item is selected.
    return static_cast<int>(SendMessageA(GetDlgItem(IDC_PLAY_TIME), CB_GETCURSEL, 0, 0));
}

void CProgramOptions::SelectListItem(int index) {
    SendMessageA(GetDlgItem(IDC_PLAY_TIME), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CProgramOptions::EnableOptionControl(int id, bool enable) {
    EnableWindow(GetDlgItem(id), enable ? TRUE : FALSE);
}

void CProgramOptions::SetSpeedLabel(const std::string& text) {
    SetDlgItemTextA(m_hWnd, IDC_SPEED_LABEL, text.c_str());
}

std::string CProgramOptions::ChooseSoundFile(const std::string& current) {
    // With no chooser set, the result is empty, as if the user had cancelled.
    return m_chooser ? m_chooser(m_hWnd, current) : std::string();
}

void CProgramOptions::PlayOptionsSound(const std::string& path) {
    if (m_player) m_player(path);
}

void CProgramOptions::ReportSaveFailure(const std::string& settingsPath) {
    const std::string text = "The settings could not be saved to\n" + settingsPath +
                             "\n\nCheck that the folder exists and may be written to, then press OK again, "
                             "or press Cancel to close without saving.";
    MessageBoxA(m_hWnd, text.c_str(), kTitle, MB_OK | MB_ICONWARNING);
}
