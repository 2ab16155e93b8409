#include "winui/CProgramOptions.h"

#include <commctrl.h>
#include <commdlg.h>

#include <vector>

#include "settings/CConfig.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"
#include "winui/StartupSound.h"

namespace {

constexpr const char* kPlayTimes[] = {"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"};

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

std::string WindowText(HWND window) {
    const int n = GetWindowTextLengthA(window);
    std::vector<char> text(static_cast<size_t>(n) + 1);
    GetWindowTextA(window, text.data(), n + 1);
    return std::string(text.data());
}

}  // namespace

CProgramOptions::CProgramOptions(HICON testIcon, HICON browseIcon)
    : Win32Dialog(IDD),
      m_hTestIcon(testIcon),
      m_hBrowseIcon(browseIcon),
      m_chooser(DefaultChooser),
      m_player([](const std::string& path) { PlaySoundFile(path); }) {}

std::string CProgramOptions::SpeedLabel(int position) {
    return "Play Speed        " + std::to_string(position);
}

BOOL CProgramOptions::OnInitDialog() {
    HWND slider = GetDlgItem(IDC_SPEED);
    SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(1, 10));
    SendMessageA(slider, TBM_SETTICFREQ, 1, 0);
    SendMessageA(GetDlgItem(IDC_BROWSE), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_hBrowseIcon));
    SendMessageA(GetDlgItem(IDC_TEST_SOUND), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_hTestIcon));
    HWND list = GetDlgItem(IDC_PLAY_TIME);
    for (const char* item : kPlayTimes) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));

    m_nOnTop = AlwaysOnTop ? 1 : 0;
    m_nHint = AlwaysHint ? 1 : 0;
    m_nTray = MinimizeToTray ? 1 : 0;
    m_nPlayAgain = AlwaysPlayAgain ? 1 : 0;
    m_nSound = PlaySoundOnStart2 ? 1 : 0;
    SelectListItem(PlayTime >= 0 && PlayTime <= kPlayTimeNeverStop ? PlayTime : -1);
    m_strSoundFile = SoundFile;
    SendMessageA(slider, TBM_SETPOS, TRUE, PlaySpeed >= 1 && PlaySpeed <= 10 ? PlaySpeed : 2);
    UpdateSpeedLabel();
    DoDataExchange(false);
    OnSoundEnabling();
    OnPlayAgainRule();
    return TRUE;
}

bool CProgramOptions::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) {
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_SPEED)) {
        UpdateSpeedLabel();
        result = 0;
        return true;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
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

void CProgramOptions::DoDataExchange(bool saveAndValidate) {
    struct Check {
        int id;
        int* state;
    };
    const Check checks[] = {{IDC_ON_TOP, &m_nOnTop},
                            {IDC_HINT, &m_nHint},
                            {IDC_TRAY, &m_nTray},
                            {IDC_PLAY_AGAIN, &m_nPlayAgain},
                            {IDC_SOUND, &m_nSound}};
    for (const Check& check : checks) {
        if (saveAndValidate) {
            *check.state = IsDlgButtonChecked(m_hWnd, check.id) == BST_CHECKED ? 1 : 0;
        } else {
            CheckDlgButton(m_hWnd, check.id, *check.state ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    if (saveAndValidate) {
        m_strSoundFile = WindowText(GetDlgItem(IDC_SOUND_FILE));
    } else {
        SetDlgItemTextA(m_hWnd, IDC_SOUND_FILE, m_strSoundFile.c_str());
    }
}

int CProgramOptions::SliderPosition() const {
    return static_cast<int>(SendMessageA(GetDlgItem(IDC_SPEED), TBM_GETPOS, 0, 0));
}

int CProgramOptions::ListSelection() const {
    return static_cast<int>(SendMessageA(GetDlgItem(IDC_PLAY_TIME), CB_GETCURSEL, 0, 0));
}

void CProgramOptions::SelectListItem(int index) {
    SendMessageA(GetDlgItem(IDC_PLAY_TIME), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void CProgramOptions::UpdateSpeedLabel() {
    SetDlgItemTextA(m_hWnd, IDC_SPEED_LABEL, SpeedLabel(SliderPosition()).c_str());
}

void CProgramOptions::OnSoundEnabling() {
    DoDataExchange(true);
    for (int id : {IDC_SOUND_FILE, IDC_TEST_SOUND, IDC_BROWSE}) EnableWindow(GetDlgItem(id), m_nSound == 1);
}

void CProgramOptions::OnPlayAgainRule() {
    const int before = m_nPlayAgain;
    DoDataExchange(true);
    EnableWindow(GetDlgItem(IDC_PLAY_TIME), m_nPlayAgain != 0);
    if (before != 0 && m_nPlayAgain == 0) SelectListItem(kPlayTimeNeverStop);
}

void CProgramOptions::OnPlayTimeRule() {
    DoDataExchange(true);
    m_nPlayAgain = 1;
    DoDataExchange(false);
}

void CProgramOptions::OnTestSound() {
    DoDataExchange(true);
    if (m_strSoundFile.empty() || !m_player) return;
    m_player(FindSoundFile(m_strSoundFile));
}

void CProgramOptions::OnBrowse() {
    if (!m_chooser) return;
    DoDataExchange(true);
    const std::string chosen = m_chooser(m_hWnd, m_strSoundFile);
    if (chosen.empty()) return;
    m_strSoundFile = chosen;
    SetDlgItemTextA(m_hWnd, IDC_SOUND_FILE, m_strSoundFile.c_str());
}

void CProgramOptions::OnDefaults() {
    m_nHint = 1;
    m_nTray = 0;
    m_nOnTop = 1;
    m_nPlayAgain = 1;
    SelectListItem(kPlayTimeNeverStop);
    m_nSound = 0;
    m_strSoundFile = "Zolvane.wav";
    SendMessageA(GetDlgItem(IDC_SPEED), TBM_SETPOS, TRUE, 2);
    UpdateSpeedLabel();
    DoDataExchange(false);
    OnSoundEnabling();
    OnPlayAgainRule();
}

bool CProgramOptions::SaveSettings() {
    DoDataExchange(true);
    const CConfig config;
    bool ok = true;
    ok &= config.WriteInt("SPEED", "PlaySpeed:", SliderPosition());
    ok &= config.WriteInt("GENERAL", "AlwaysHint:", m_nHint);
    ok &= config.WriteInt("GENERAL", "MinimizeToTray:", m_nTray);
    ok &= config.WriteInt("GENERAL", "AlwaysOnTop:", m_nOnTop);
    ok &= config.WriteInt("AUTO-PLAY", "AlwaysPlayAgain:", m_nPlayAgain);
    ok &= config.WriteInt("AUTO-PLAY", "PlayTime:", ListSelection());
    ok &= config.WriteInt("SOUND", "PlaySoundOnStart2:", m_nSound);
    ok &= config.WriteString("SOUND", "SoundFile:", m_strSoundFile);
    if (!ok) {
        const std::string text = "The settings could not be saved to\n" + config.Path() +
                                 "\n\nCheck that the folder exists and may be written to, then press OK again, "
                                 "or press Cancel to close without saving.";
        MessageBoxA(m_hWnd, text.c_str(), "Program options", MB_OK | MB_ICONWARNING);
    }
    return ok;
}

void CProgramOptions::OnOK() {
    if (SaveSettings()) EndDialog(IDOK);
}
