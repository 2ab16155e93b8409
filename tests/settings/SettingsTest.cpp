/*
 * Tests LoadSettings, which fills the program's global settings through CConfig. It covers the
 * defaults for a missing file, each key from its section, the two corrections LoadSettings
 * applies, and values written through CConfig loading back. Each test points CConfig's shared path
 * at a file in its own temporary folder.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "settings/CConfig.h"
#include "settings/Settings.h"

namespace {

// SetUp sets CConfig's shared path to the temp file, so a CConfig made without a path uses it.
// TearDown empties it again so later tests do not keep a path whose folder is gone.
class LoadSettingsTest : public testing::Test {
protected:
    void SetUp() override { CConfig::SetConfigPath(path); }
    void TearDown() override { CConfig::SetConfigPath({}); }
    void Load(const std::string& text) {
        TempDir::Put(path, text);
        LoadSettings();
    }

    TempDir dir;
    std::string path = dir.File("Zolvane.ini");
};

TEST_F(LoadSettingsTest, MissingFileGivesDefaults) {
    // Every global starts away from its default, so each expectation below shows LoadSettings set
    // it rather than kept an earlier value.
    PlaySpeed = 9;
    AlwaysHint = false;
    MinimizeToTray = true;
    AlwaysOnTop = false;
    AlwaysPlayAgain = false;
    PlayTime = 1;
    PlaySoundOnStart2 = true;
    SoundFile = "x";
    LoadSettings();
    EXPECT_EQ(PlaySpeed, 2);
    EXPECT_TRUE(AlwaysHint);
    EXPECT_FALSE(MinimizeToTray);
    EXPECT_TRUE(AlwaysOnTop);
    EXPECT_TRUE(AlwaysPlayAgain);
    EXPECT_EQ(PlayTime, 6);
    EXPECT_FALSE(PlaySoundOnStart2);
    EXPECT_EQ(SoundFile, "Zolvane.wav");
}

TEST_F(LoadSettingsTest, ReadsEveryKeyFromItsSection) {
    Load(
        "[SPEED]\nPlaySpeed:=10\n[GENERAL]\nAlwaysHint:=0\nMinimizeToTray:=1\nAlwaysOnTop:=2\n"
        "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=6\n[SOUND]\nPlaySoundOnStart2:=1\nSoundFile:=C:\\a b.wav\n");
    EXPECT_EQ(PlaySpeed, 10);
    EXPECT_FALSE(AlwaysHint);
    EXPECT_TRUE(MinimizeToTray);
    EXPECT_TRUE(AlwaysOnTop) << "any non-zero number is true";
    EXPECT_FALSE(AlwaysPlayAgain) << "never stopping needs no next game";
    EXPECT_EQ(PlayTime, 6);
    EXPECT_TRUE(PlaySoundOnStart2);
    EXPECT_EQ(SoundFile, "C:\\a b.wav");
}

struct CorrectionCase {
    const char* name;
    const char* text;
    int playSpeed;
    int playTime;
    bool alwaysPlayAgain;
};

void PrintTo(const CorrectionCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadSettingsCorrection : public LoadSettingsTest, public testing::WithParamInterface<CorrectionCase> {};

TEST_P(LoadSettingsCorrection, AppliesOnlyTheTwoCorrections) {
    const CorrectionCase& c = GetParam();
    Load(c.text);
    EXPECT_EQ(PlaySpeed, c.playSpeed);
    EXPECT_EQ(PlayTime, c.playTime);
    EXPECT_EQ(AlwaysPlayAgain, c.alwaysPlayAgain);
}

// PlaySpeed 0, 11 or text falls back to 2, while 1 is kept. PlayTime 2 forces AlwaysPlayAgain on,
// but 6 and 9 leave it off. Keys without their colon are not read, so the defaults stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsCorrection,
    testing::Values(
        CorrectionCase{"SpeedZero", "[SPEED]\nPlaySpeed:=0\n", 2, 6, true},
        CorrectionCase{"SpeedEleven", "[SPEED]\nPlaySpeed:=11\n", 2, 6, true},
        CorrectionCase{"SpeedNotANumber", "[SPEED]\nPlaySpeed:=fast\n", 2, 6, true},
        CorrectionCase{"SpeedOne", "[SPEED]\nPlaySpeed:=1\n", 1, 6, true},
        CorrectionCase{"TimeLimitForcesPlayAgain", "[AUTO-PLAY]\nPlayTime:=2\nAlwaysPlayAgain:=0\n", 2, 2, true},
        CorrectionCase{"NeverStopKeepsPlayAgainOff", "[AUTO-PLAY]\nPlayTime:=6\nAlwaysPlayAgain:=0\n", 2, 6, false},
        CorrectionCase{"PlayTimeNineKept", "[AUTO-PLAY]\nPlayTime:=9\nAlwaysPlayAgain:=0\n", 2, 9, false},
        CorrectionCase{"KeysWithoutColonIgnored", "[SPEED]\nPlaySpeed=5\n[AUTO-PLAY]\nPlayTime=1\nAlwaysPlayAgain=0\n",
                       2, 6, true}),
    [](const testing::TestParamInfo<CorrectionCase>& info) { return std::string(info.param.name); });

TEST_F(LoadSettingsTest, EmptyValueKeepsDefaultAndTextReadsAsZero) {
    // An empty value keeps the default, and text such as "yes" parses as 0. A quoted empty string
    // gives an empty SoundFile rather than the default.
    Load("[GENERAL]\nAlwaysOnTop:=\nAlwaysHint:=yes\n[SOUND]\nSoundFile:=\"\"\n");
    EXPECT_TRUE(AlwaysOnTop);
    EXPECT_FALSE(AlwaysHint);
    EXPECT_EQ(SoundFile, "");
}

TEST_F(LoadSettingsTest, WrittenValuesLoadBack) {
    CConfig config;
    EXPECT_EQ(config.Path(), path);
    EXPECT_TRUE(config.WriteInt("SPEED", "PlaySpeed:", 7));
    EXPECT_TRUE(config.WriteInt("GENERAL", "AlwaysOnTop:", 0));
    EXPECT_TRUE(config.WriteString("SOUND", "SoundFile:", ""));
    LoadSettings();
    EXPECT_EQ(PlaySpeed, 7);
    EXPECT_FALSE(AlwaysOnTop);
    EXPECT_EQ(SoundFile, "");
}

// Without SetConfigPath, CConfig uses Zolvane.ini in the folder the build names
// WENZO_TEST_PROGRAM_DIR.
TEST(CConfigPath, DefaultsToZolvaneIniBesideTheExecutable) {
    CConfig config;
    const std::filesystem::path path(config.Path());
    EXPECT_EQ(path.filename(), "Zolvane.ini");
    EXPECT_TRUE(std::filesystem::equivalent(path.parent_path(), WENZO_TEST_PROGRAM_DIR)) << config.Path();
}

}  // namespace
