/*
 * Tests the program options dialog against the settings values it shows when built and writes on
 * OK. Each test sets values such as PlaySpeed, then Open builds a fresh dialog whose sound player
 * records paths instead of playing them. Controls are reached by id through ControlAs. User
 * actions are simulated with clicks, or by setting an index and emitting activated by hand. The
 * fixture supplies the temporary folder dir, the settings file path and its text, which the save
 * tests read back. A second group checks PlaySound with missing files and with the bundled sound
 * on a machine with no audio device.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSoundEffect>
#include <QUrl>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "settings/ProgramPaths.h"
#include "ui/CProgramOptions.h"
#include "ui/StartupSound.h"

namespace {

using Id = CProgramOptions::ControlId;

class Options : public SettingsFixture {
protected:
    QCheckBox* Check(int id) const { return dialog->ControlAs<QCheckBox>(id); }
    QComboBox* List() const { return dialog->ControlAs<QComboBox>(Id::IDC_PLAY_TIME); }
    QSlider* Slider() const { return dialog->ControlAs<QSlider>(Id::IDC_SPEED); }
    QLineEdit* Edit() const { return dialog->ControlAs<QLineEdit>(Id::IDC_SOUND_FILE); }
    QPushButton* Button(int id) const { return dialog->ControlAs<QPushButton>(id); }
    QString SpeedTitle() const { return dialog->ControlAs<QGroupBox>(Id::IDC_SPEED_LABEL)->title(); }
    // The enabled and disabled checks are separate helpers because a mix of states fails both, so
    // each assertion needs all three sound controls to agree.
    bool SoundControlsEnabled() const {
        return Edit()->isEnabled() && Button(Id::IDC_TEST_SOUND)->isEnabled() && Button(Id::IDC_BROWSE)->isEnabled();
    }
    bool SoundControlsDisabled() const {
        return !Edit()->isEnabled() && !Button(Id::IDC_TEST_SOUND)->isEnabled() && !Button(Id::IDC_BROWSE)->isEnabled();
    }
    // Open must come after the settings values are set, because the dialog shows what is in memory
    // when it is built. Calling it again replaces the earlier dialog.
    void Open() {
        dialog = std::make_unique<CProgramOptions>();
        // Recorded paths let the test-button test compare exact resolved file names.
        dialog->SetSoundPlayer([this](const std::string& path) { played.push_back(path); });
    }
    // A user's choice in the play time list.
    void ChoosePlayTime(int index) {
        // Qt emits activated only on user interaction, not on setCurrentIndex, so the helper emits
        // it here to stand for the user's pick.
        List()->setCurrentIndex(index);
        emit List()->activated(index);
    }

    std::unique_ptr<CProgramOptions> dialog;
    std::vector<std::string> played;
};

TEST_F(Options, ShowsTheSettingsInMemory) {
    // Most of these values differ from the defaults checked in
    // DefaultResetsTheDialogAndCancelWritesNothing, so each control is seen to follow memory and
    // not its defaults.
    PlaySpeed = 7;
    AlwaysHint = false;
    MinimizeToTray = true;
    AlwaysOnTop = false;
    AlwaysPlayAgain = true;
    PlayTime = 3;
    PlaySoundOnStart2 = true;
    SoundFile = "sounds/ding.wav";
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Program options");
    EXPECT_FALSE(Check(Id::IDC_ON_TOP)->isChecked());
    EXPECT_FALSE(Check(Id::IDC_HINT)->isChecked());
    EXPECT_TRUE(Check(Id::IDC_TRAY)->isChecked());
    EXPECT_TRUE(Check(Id::IDC_PLAY_AGAIN)->isChecked());
    EXPECT_TRUE(Check(Id::IDC_SOUND)->isChecked());
    // PlayTime is an index into the list: 3 selects the fourth item, "8 hour".
    EXPECT_EQ(List()->currentIndex(), 3);
    EXPECT_EQ(List()->currentText(), "8 hour");
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_EQ(Edit()->text(), "sounds/ding.wav");
    EXPECT_TRUE(SoundControlsEnabled());
    EXPECT_EQ(Slider()->value(), 7);
    // The group box title carries the speed after a run of spaces.
    EXPECT_EQ(SpeedTitle(), "Play Speed        7");
}

TEST_F(Options, ListAndSliderHaveTheirItemsAndRange) {
    Open();
    QStringList items;
    for (int i = 0; i < List()->count(); ++i) items << List()->itemText(i);
    // Index 6, "Never Stop", is the last item; the other tests use it as the no-time choice.
    EXPECT_EQ(items, QStringList({"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"}));
    EXPECT_EQ(Slider()->minimum(), 1);
    EXPECT_EQ(Slider()->maximum(), 10);
    EXPECT_EQ(Slider()->tickInterval(), 1);
    EXPECT_EQ(Slider()->tickPosition(), QSlider::TicksBothSides);
    EXPECT_FALSE(Button(Id::IDC_TEST_SOUND)->icon().isNull());
    EXPECT_FALSE(Button(Id::IDC_BROWSE)->icon().isNull());
    EXPECT_TRUE(Button(Id::IDOK_BUTTON)->isDefault());
}

TEST_F(Options, OutOfRangeValuesShowAsSpeedTwoAndNoPlayTime) {
    PlaySpeed = 0;
    PlayTime = 9;
    AlwaysPlayAgain = false;
    Open();
    // PlaySpeed 0 is below the slider's range of 1 to 10, yet it shows as 2, not 1.
    EXPECT_EQ(Slider()->value(), 2);
    EXPECT_EQ(SpeedTitle(), "Play Speed        2");
    // PlayTime 9 is past the last index, 6, so nothing is selected, and with play again off the
    // list is disabled.
    EXPECT_EQ(List()->currentIndex(), -1);
    EXPECT_FALSE(List()->isEnabled());
}

TEST_F(Options, SoundControlsFollowTheStartupSoundBox) {
    Open();
    // With the fixture's starting values the startup sound box is unchecked, so the edit, test and
    // browse controls start disabled.
    EXPECT_TRUE(SoundControlsDisabled());
    Check(Id::IDC_SOUND)->click();
    EXPECT_TRUE(SoundControlsEnabled());
    Check(Id::IDC_SOUND)->click();
    EXPECT_TRUE(SoundControlsDisabled());
}

TEST_F(Options, UncheckingPlayAgainResetsPlayTimeAndCheckingKeepsIt) {
    PlayTime = 1;
    Open();
    // Unchecking play again moves the list to index 6 and disables it. Checking it again
    // re-enables the list but keeps index 6, not the earlier 1.
    Check(Id::IDC_PLAY_AGAIN)->click();
    EXPECT_FALSE(Check(Id::IDC_PLAY_AGAIN)->isChecked());
    EXPECT_EQ(List()->currentIndex(), 6);
    EXPECT_FALSE(List()->isEnabled());
    Check(Id::IDC_PLAY_AGAIN)->click();
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_EQ(List()->currentIndex(), 6);
}

TEST_F(Options, ChoosingAPlayTimeTicksPlayAgain) {
    Open();
    // Play again is set unchecked directly; choosing a time must check it again.
    Check(Id::IDC_PLAY_AGAIN)->setChecked(false);
    ChoosePlayTime(2);
    EXPECT_TRUE(Check(Id::IDC_PLAY_AGAIN)->isChecked());
    EXPECT_EQ(List()->currentIndex(), 2);
}

TEST_F(Options, SliderEndsShowOneAndTen) {
    Open();
    Slider()->setValue(Slider()->minimum());
    EXPECT_EQ(SpeedTitle(), "Play Speed        1");
    Slider()->setValue(Slider()->maximum());
    EXPECT_EQ(SpeedTitle(), "Play Speed        10");
}

TEST_F(Options, DefaultResetsTheDialogAndCancelWritesNothing) {
    PlaySpeed = 9;
    AlwaysHint = false;
    MinimizeToTray = true;
    AlwaysOnTop = false;
    AlwaysPlayAgain = true;
    PlayTime = 0;
    PlaySoundOnStart2 = true;
    SoundFile = "/tmp/other.wav";
    Open();
    // Default changes only the controls. Checking the memory values comes after Cancel, through
    // the settings file.
    Button(Id::IDC_DEFAULT)->click();
    EXPECT_TRUE(Check(Id::IDC_HINT)->isChecked());
    EXPECT_FALSE(Check(Id::IDC_TRAY)->isChecked());
    EXPECT_TRUE(Check(Id::IDC_ON_TOP)->isChecked());
    EXPECT_TRUE(Check(Id::IDC_PLAY_AGAIN)->isChecked());
    EXPECT_EQ(List()->currentIndex(), 6);
    EXPECT_FALSE(Check(Id::IDC_SOUND)->isChecked());
    EXPECT_EQ(Edit()->text(), "Zolvane.wav");
    EXPECT_TRUE(SoundControlsDisabled());
    EXPECT_EQ(Slider()->value(), 2);
    EXPECT_EQ(SpeedTitle(), "Play Speed        2");

    Button(Id::IDCANCEL_BUTTON)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Cancel wrote nothing, so the settings file at path was never created.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Options, OkWritesAllEightKeysInTheirSections) {
    Open();
    // Each control is moved off its starting value. The read fallbacks, -9 and "?", cannot be
    // mistaken for written values.
    Slider()->setValue(4);
    Check(Id::IDC_TRAY)->click();
    Check(Id::IDC_HINT)->click();
    ChoosePlayTime(1);
    Check(Id::IDC_SOUND)->click();
    // The space in the name shows the value is written and read back whole.
    Edit()->setText("a b.wav");
    Button(Id::IDOK_BUTTON)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    const CConfig config;
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", -9), 4);
    EXPECT_EQ(config.ReadInt("GENERAL", "AlwaysHint:", -9), 0);
    EXPECT_EQ(config.ReadInt("GENERAL", "MinimizeToTray:", -9), 1);
    EXPECT_EQ(config.ReadInt("GENERAL", "AlwaysOnTop:", -9), 1);
    EXPECT_EQ(config.ReadInt("AUTO-PLAY", "AlwaysPlayAgain:", -9), 1);
    EXPECT_EQ(config.ReadInt("AUTO-PLAY", "PlayTime:", -9), 1);
    EXPECT_EQ(config.ReadInt("SOUND", "PlaySoundOnStart2:", -9), 1);
    EXPECT_EQ(config.ReadString("SOUND", "SoundFile:", "?"), "a b.wav");
    // Sections appear in the order of the writes.
    const QByteArray text = FileText();
    EXPECT_LT(text.indexOf("[SPEED]"), text.indexOf("[GENERAL]"));
    EXPECT_LT(text.indexOf("[GENERAL]"), text.indexOf("[AUTO-PLAY]"));
    EXPECT_LT(text.indexOf("[AUTO-PLAY]"), text.indexOf("[SOUND]"));
    EXPECT_LT(text.indexOf("AlwaysHint:"), text.indexOf("MinimizeToTray:"));
    EXPECT_LT(text.indexOf("MinimizeToTray:"), text.indexOf("AlwaysOnTop:"));
}

TEST_F(Options, NoPlayTimeIsWrittenAsMinusOne) {
    PlayTime = 9;
    AlwaysPlayAgain = false;
    Open();
    // SaveSettings is called directly, without OK; no selection, index -1, is stored as -1.
    ASSERT_TRUE(dialog->SaveSettings());
    EXPECT_EQ(CConfig().ReadInt("AUTO-PLAY", "PlayTime:", 0), -1);
}

TEST_F(Options, FailedSaveIsReportedNamingTheFileAndTheDialogStaysOpen) {
    // This folder does not exist, so the file cannot be made there.
    const QString missing = dir.filePath(QStringLiteral("no-such-folder/Zolvane.ini"));
    CConfig::SetConfigPath(missing.toStdString());
    Open();
    // The dialog is shown first, so that isVisible afterwards proves OK did not close it.
    dialog->show();
    Button(Id::IDOK_BUTTON)->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    auto* box = dialog->findChild<QMessageBox*>(QStringLiteral("saveFailure"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(missing));
    // The message box is closed before Cancel, which then closes the dialog without anything
    // having been written.
    box->close();
    Button(Id::IDCANCEL_BUTTON)->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(missing));
}

// An installed program's folder cannot be written (no file can be made in /proc, even by the
// administrator): OK saves to the per-user folder, which it creates, and the next start reads it.
TEST_F(Options, OkInAReadOnlyProgramFolderPersistsInTheUserFolder) {
    // The old value is kept so that the end of the test can restore it, along with the program
    // folder.
    const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    const QString configHome = dir.filePath(QStringLiteral("home/.config"));
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    // No file can be made in /proc, and the config path is cleared. The checks below show the save
    // then lands in userFile under configHome.
    SetProgramFolder("/proc");
    CConfig::SetConfigPath({});
    const QString userFile = configHome + QStringLiteral("/wenzo/Zolvane.ini");

    // With no file anywhere, loading leaves the speed at its default of 2.
    LoadSettings();
    EXPECT_EQ(PlaySpeed, 2);
    Open();
    Slider()->setValue(9);
    Check(Id::IDC_ON_TOP)->click();
    Button(Id::IDOK_BUTTON)->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->findChild<QMessageBox*>(QStringLiteral("saveFailure")), nullptr);
    EXPECT_TRUE(QFile::exists(userFile));
    // SetDefaults runs first, so the speed of 9 and the cleared on-top flag read back must come
    // from the file, not from what the dialog left in memory.
    SetDefaults();
    LoadSettings();
    EXPECT_EQ(PlaySpeed, 9);
    EXPECT_FALSE(AlwaysOnTop);

    SetProgramFolder({});
    if (oldConfigHome.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfigHome);
    }
}

// A relative name resolves against the program folder. The second name is the sound shipped with
// the program, located by FindSoundFile. An empty field plays nothing, so the count stays at 2.
TEST_F(Options, TestButtonPlaysTheResolvedFileAndNothingForAnEmptyName) {
    PlaySoundOnStart2 = true;
    SoundFile = "ding.wav";
    Open();
    Button(Id::IDC_TEST_SOUND)->click();
    EXPECT_EQ(played, std::vector<std::string>{ResolveSoundPath(GetProgramFolder(), "ding.wav")});
    Edit()->setText("Zolvane.wav");
    Button(Id::IDC_TEST_SOUND)->click();
    EXPECT_EQ(played.back(), FindSoundFile("Zolvane.wav"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(played.back()))) << "the sound that comes with the program";
    Edit()->clear();
    Button(Id::IDC_TEST_SOUND)->click();
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(Options, BrowseTakesTheChosenFileAndCancelKeepsTheOld) {
    PlaySoundOnStart2 = true;
    Open();
    QString answer = dir.filePath(QStringLiteral("chosen.wav"));
    // The chooser stands in for the file dialog and captures answer by reference, so each click
    // gets answer's current value. An empty answer stands for Cancel and leaves the field
    // unchanged.
    dialog->SetFileChooser([&](QWidget*, const QString&) { return answer; });
    Button(Id::IDC_BROWSE)->click();
    EXPECT_EQ(Edit()->text(), answer);
    answer.clear();
    Button(Id::IDC_BROWSE)->click();
    EXPECT_EQ(Edit()->text(), dir.filePath(QStringLiteral("chosen.wav")));
}

using StartupSound = SettingsFixture;

TEST_F(StartupSound, NothingPlaysWithoutAFile) {
    // An empty name and a name known not to exist both return false.
    EXPECT_FALSE(PlaySound(""));
    EXPECT_FALSE(PlaySound(FindSoundFile("Zolvane.wav") + ".gone"));
}

// The test machines have no sound device: the sound still loads, and nothing waits or complains.
TEST_F(StartupSound, TheSoundThatComesWithTheProgramLoadsAndPlaysQuietlyWithoutADevice) {
    // QSoundEffect loads asynchronously, so events are pumped in 50 ms slices until the sound
    // reports Ready or Error, or 10 seconds pass.
    const QString file = QString::fromStdString(FindSoundFile("Zolvane.wav"));
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(file));
    QElapsedTimer clock;
    clock.start();
    while (effect.status() != QSoundEffect::Ready && effect.status() != QSoundEffect::Error &&
           clock.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(effect.status(), QSoundEffect::Ready) << file.toStdString();

    clock.restart();
    // PlaySound must succeed without a device. A further second of events must then show no
    // message box among the top-level windows.
    EXPECT_TRUE(PlaySound(file.toStdString()));
    while (clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->isVisible() && qobject_cast<QMessageBox*>(window)) << "a message about the sound";
    }
}

TEST_F(StartupSound, AMissingFileStaysSilent) {
    // A file in the test folder that was never created and an empty name both return false.
    EXPECT_FALSE(PlaySound(dir.filePath(QStringLiteral("missing.wav")).toStdString()));
    EXPECT_FALSE(PlaySound(""));
}

}  // namespace
