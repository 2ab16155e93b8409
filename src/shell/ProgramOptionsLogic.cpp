/*
 * Moves the eight options between the settings in memory, the dialog's controls and the settings
 * file. StartOptions fills the members and controls. Each notification handler first reads the
 * controls back with DoDataExchange(true), then decides enablings. SaveSettings reads them once
 * more and writes them through one CConfig.
 */
#include "shell/ProgramOptionsLogic.h"

#include "settings/CConfig.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"

std::string ProgramOptionsLogic::SpeedLabel(int position) {
    return "Play Speed        " + std::to_string(position);
}

void ProgramOptionsLogic::StartOptions() {
    m_nOnTop = AlwaysOnTop ? 1 : 0;
    m_nHint = AlwaysHint ? 1 : 0;
    m_nTray = MinimizeToTray ? 1 : 0;
    m_nPlayAgain = AlwaysPlayAgain ? 1 : 0;
    m_nSound = PlaySoundOnStart2 ? 1 : 0;
    // A stored play time outside the list's range leaves no item selected (-1).
    SelectListItem(PlayTime >= 0 && PlayTime <= kPlayTimeNeverStop ? PlayTime : -1);
    m_strSoundFile = SoundFile;
    // An out-of-range speed falls back to 2, the speed the defaults also use.
    SetSliderPosition(PlaySpeed >= kSpeedMin && PlaySpeed <= kSpeedMax ? PlaySpeed : 2);
    UpdateSpeedLabel();
    // The values must reach the controls before the two rules below, because each rule reads the
    // controls back into the members.
    DoDataExchange(false);
    OnSoundEnabling();
    OnPlayAgainRule();
}

void ProgramOptionsLogic::DoDataExchange(bool saveAndValidate) {
    ExchangeCheck(IDC_ON_TOP, m_nOnTop, saveAndValidate);
    ExchangeCheck(IDC_HINT, m_nHint, saveAndValidate);
    ExchangeCheck(IDC_TRAY, m_nTray, saveAndValidate);
    ExchangeCheck(IDC_PLAY_AGAIN, m_nPlayAgain, saveAndValidate);
    ExchangeCheck(IDC_SOUND, m_nSound, saveAndValidate);
    ExchangeText(IDC_SOUND_FILE, m_strSoundFile, saveAndValidate);
}

void ProgramOptionsLogic::UpdateSpeedLabel() {
    SetSpeedLabel(SpeedLabel(SliderPosition()));
}

void ProgramOptionsLogic::OnSoundEnabling() {
    DoDataExchange(true);
    for (int id : {IDC_SOUND_FILE, IDC_TEST_SOUND, IDC_BROWSE}) EnableOptionControl(id, m_nSound == 1);
}

void ProgramOptionsLogic::OnPlayAgainRule() {
    // Kept so that only a change from checked to unchecked resets the list to Never Stop.
    const int before = m_nPlayAgain;
    DoDataExchange(true);
    EnableOptionControl(IDC_PLAY_TIME, m_nPlayAgain != 0);
    if (before != 0 && m_nPlayAgain == 0) SelectListItem(kPlayTimeNeverStop);
}

void ProgramOptionsLogic::OnPlayTimeRule() {
    DoDataExchange(true);
    // Any chosen item, Never Stop included, checks play again.
    m_nPlayAgain = 1;
    DoDataExchange(false);
}

void ProgramOptionsLogic::OnTestSound() {
    DoDataExchange(true);
    // An empty field plays nothing; a name is resolved through FindSoundFile first.
    if (m_strSoundFile.empty()) return;
    PlayOptionsSound(FindSoundFile(m_strSoundFile));
}

void ProgramOptionsLogic::OnBrowse() {
    DoDataExchange(true);
    std::string chosen = ChooseSoundFile(m_strSoundFile);
    // A cancelled chooser leaves the field as it was.
    if (chosen.empty()) return;
    m_strSoundFile = std::move(chosen);
    ExchangeText(IDC_SOUND_FILE, m_strSoundFile, false);
}

void ProgramOptionsLogic::OnDefaults() {
    m_nHint = 1;
    m_nTray = 0;
    m_nOnTop = 1;
    m_nPlayAgain = 1;
    SelectListItem(kPlayTimeNeverStop);
    m_nSound = 0;
    m_strSoundFile = "Zolvane.wav";
    SetSliderPosition(2);
    UpdateSpeedLabel();
    DoDataExchange(false);
    OnSoundEnabling();
    // Play again is already 1 in the member and the control, so this only enables the list and
    // keeps its selection.
    OnPlayAgainRule();
}

bool ProgramOptionsLogic::SaveSettings() {
    DoDataExchange(true);
    const CConfig config;
    bool ok = true;
    // &= rather than && means every key is still attempted after a failed write. The play time is
    // written as the raw selection, -1 when none.
    ok &= config.WriteInt("SPEED", "PlaySpeed:", SliderPosition());
    ok &= config.WriteInt("GENERAL", "AlwaysHint:", m_nHint);
    ok &= config.WriteInt("GENERAL", "MinimizeToTray:", m_nTray);
    ok &= config.WriteInt("GENERAL", "AlwaysOnTop:", m_nOnTop);
    ok &= config.WriteInt("AUTO-PLAY", "AlwaysPlayAgain:", m_nPlayAgain);
    ok &= config.WriteInt("AUTO-PLAY", "PlayTime:", ListSelection());
    ok &= config.WriteInt("SOUND", "PlaySoundOnStart2:", m_nSound);
    ok &= config.WriteString("SOUND", "SoundFile:", m_strSoundFile);
    if (!ok) ReportSaveFailure(config.Path());
    return ok;
}
