#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "UniqueTempDir.h"
#include "settings/CConfig.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"
#include "shell/ProgramOptionsLogic.h"

namespace {

using Id = ProgramOptionsLogic::ControlId;

// The dialog's controls as plain values.
class FakeOptions : public ProgramOptionsLogic {
public:
    FakeOptions() {
        for (int id : {Id::IDC_SOUND_FILE, Id::IDC_TEST_SOUND, Id::IDC_BROWSE, Id::IDC_PLAY_TIME}) enabled[id] = true;
        StartOptions();
    }

    std::map<int, int> checks;
    std::string edit;
    int slider = 0;
    int list = -1;
    std::map<int, bool> enabled;
    std::string speedLabel;
    std::string chooserAnswer;
    std::vector<std::string> played;
    std::vector<std::string> failures;

    bool SoundControlsEnabled() {
        return enabled[Id::IDC_SOUND_FILE] && enabled[Id::IDC_TEST_SOUND] && enabled[Id::IDC_BROWSE];
    }
    bool SoundControlsDisabled() {
        return !enabled[Id::IDC_SOUND_FILE] && !enabled[Id::IDC_TEST_SOUND] && !enabled[Id::IDC_BROWSE];
    }

    void ExchangeCheck(int id, int& state, bool save) override {
        if (save) {
            state = checks[id];
        } else {
            checks[id] = state != 0 ? 1 : 0;
        }
    }
    void ExchangeText(int, std::string& text, bool save) override {
        if (save) {
            text = edit;
        } else {
            edit = text;
        }
    }
    int SliderPosition() const override { return slider; }
    void SetSliderPosition(int position) override { slider = position; }
    int ListSelection() const override { return list; }
    void SelectListItem(int index) override { list = index; }
    void EnableOptionControl(int id, bool enable) override { enabled[id] = enable; }
    void SetSpeedLabel(const std::string& text) override { speedLabel = text; }
    std::string ChooseSoundFile(const std::string&) override { return chooserAnswer; }
    void PlayOptionsSound(const std::string& path) override { played.push_back(path); }
    void ReportSaveFailure(const std::string& path) override { failures.push_back(path); }
};

// The eight settings at their defaults and a settings file of the test's own.
class ProgramOptionsLogicTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        CConfig::SetConfigPath(File().string());
        SetDefaults();
    }
    void TearDown() override {
        CConfig::SetConfigPath({});
        SetDefaults();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    static void SetDefaults() {
        PlaySpeed = 2;
        AlwaysHint = true;
        MinimizeToTray = false;
        AlwaysOnTop = true;
        AlwaysPlayAgain = true;
        PlayTime = 6;
        PlaySoundOnStart2 = false;
        SoundFile = "Zolvane.wav";
    }
    std::filesystem::path File() const { return folder / "Zolvane.ini"; }
    std::string FileText() const {
        std::ifstream in(File());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder = MakeUniqueTempDir("wenzo-options-");
};

TEST_F(ProgramOptionsLogicTest, ShowsTheSettingsInMemory) {
    PlaySpeed = 7;
    AlwaysHint = false;
    MinimizeToTray = true;
    AlwaysOnTop = false;
    PlayTime = 3;
    PlaySoundOnStart2 = true;
    SoundFile = "ding.wav";
    FakeOptions o;
    EXPECT_EQ(
        o.checks,
        (std::map<int, int>{
            {Id::IDC_ON_TOP, 0}, {Id::IDC_HINT, 0}, {Id::IDC_TRAY, 1}, {Id::IDC_PLAY_AGAIN, 1}, {Id::IDC_SOUND, 1}}));
    EXPECT_EQ(o.list, 3);
    EXPECT_EQ(o.slider, 7);
    EXPECT_EQ(o.speedLabel, "Play Speed        7");
    EXPECT_EQ(o.edit, "ding.wav");
    EXPECT_TRUE(o.SoundControlsEnabled());
    EXPECT_TRUE(o.enabled[Id::IDC_PLAY_TIME]);
}

TEST_F(ProgramOptionsLogicTest, OutOfRangeValuesShowAsSpeedTwoAndNoPlayTime) {
    struct Case {
        int speed, playTime, slider, list;
    };
    for (const Case c : {Case{0, -1, 2, -1}, Case{11, 7, 2, -1}, Case{1, 0, 1, 0}, Case{10, 6, 10, 6}}) {
        SCOPED_TRACE(c.speed);
        PlaySpeed = c.speed;
        PlayTime = c.playTime;
        FakeOptions o;
        EXPECT_EQ(o.slider, c.slider);
        EXPECT_EQ(o.list, c.list);
    }
}

TEST_F(ProgramOptionsLogicTest, SoundControlsFollowTheStartupSoundBox) {
    FakeOptions o;
    EXPECT_TRUE(o.SoundControlsDisabled()) << "right after opening";
    o.checks[Id::IDC_SOUND] = 1;
    o.OnSoundEnabling();
    EXPECT_TRUE(o.SoundControlsEnabled());
    o.checks[Id::IDC_SOUND] = 0;
    o.OnSoundEnabling();
    EXPECT_TRUE(o.SoundControlsDisabled());
}

TEST_F(ProgramOptionsLogicTest, PlayAgainAndPlayTimeKeepEachOtherConsistent) {
    PlayTime = 2;
    FakeOptions o;
    // Unchecking resets the time to "Never Stop" and disables the list; checking keeps "Never Stop".
    o.checks[Id::IDC_PLAY_AGAIN] = 0;
    o.OnPlayAgainRule();
    EXPECT_EQ(o.list, 6);
    EXPECT_FALSE(o.enabled[Id::IDC_PLAY_TIME]);
    o.checks[Id::IDC_PLAY_AGAIN] = 1;
    o.OnPlayAgainRule();
    EXPECT_EQ(o.list, 6);
    EXPECT_TRUE(o.enabled[Id::IDC_PLAY_TIME]);

    // Choosing a play time ticks "Always play again".
    o.checks[Id::IDC_PLAY_AGAIN] = 0;
    o.list = 1;
    o.OnPlayTimeRule();
    EXPECT_EQ(o.checks[Id::IDC_PLAY_AGAIN], 1);
}

TEST_F(ProgramOptionsLogicTest, DefaultsChangeTheDialogOnlyAndOkWritesAllEightKeys) {
    PlaySpeed = 9;
    AlwaysHint = false;
    MinimizeToTray = true;
    AlwaysOnTop = false;
    AlwaysPlayAgain = false;
    PlayTime = 6;
    PlaySoundOnStart2 = true;
    SoundFile = "ding.wav";
    FakeOptions o;
    o.OnDefaults();
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(
        o.checks,
        (std::map<int, int>{
            {Id::IDC_ON_TOP, 1}, {Id::IDC_HINT, 1}, {Id::IDC_TRAY, 0}, {Id::IDC_PLAY_AGAIN, 1}, {Id::IDC_SOUND, 0}}));
    EXPECT_EQ(o.list, 6);
    EXPECT_EQ(o.slider, 2);
    EXPECT_EQ(o.speedLabel, "Play Speed        2");
    EXPECT_EQ(o.edit, "Zolvane.wav");
    EXPECT_TRUE(o.SoundControlsDisabled());

    o.slider = 10;
    o.list = -1;
    EXPECT_TRUE(o.SaveSettings());
    EXPECT_TRUE(o.failures.empty());
    const std::string text = FileText();
    for (const char* line : {"[SPEED]", "PlaySpeed:=10", "[GENERAL]", "AlwaysHint:=1", "MinimizeToTray:=0",
                             "AlwaysOnTop:=1", "[AUTO-PLAY]", "AlwaysPlayAgain:=1", "PlayTime:=-1", "[SOUND]",
                             "PlaySoundOnStart2:=0", "SoundFile:=Zolvane.wav"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
}

TEST_F(ProgramOptionsLogicTest, AFailedSaveIsReportedNamingTheFile) {
    const std::string missing = (folder / "no-such-folder" / "Zolvane.ini").string();
    CConfig::SetConfigPath(missing);
    FakeOptions o;
    EXPECT_FALSE(o.SaveSettings());
    EXPECT_EQ(o.failures, std::vector<std::string>{missing});
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ProgramOptionsLogicTest, TestPlaysTheFoundFileAndBrowseTakesTheChosenOne) {
    FakeOptions o;
    o.edit = "";
    o.OnTestSound();
    EXPECT_TRUE(o.played.empty());
    o.edit = "ding.wav";
    o.OnTestSound();
    EXPECT_EQ(o.played, std::vector<std::string>{FindSoundFile("ding.wav")});

    o.chooserAnswer = (folder / "chosen.wav").string();
    o.OnBrowse();
    EXPECT_EQ(o.edit, o.chooserAnswer);
    o.chooserAnswer.clear();
    o.OnBrowse();
    EXPECT_EQ(o.edit, (folder / "chosen.wav").string());
}

}  // namespace
