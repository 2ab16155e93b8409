/*
 * Tests ProgramPaths' pure path rules with fixed inputs. These cover joining a sound name onto a
 * program folder in Windows and POSIX style, finding the per-user settings folder from a fake
 * environment, and choosing between it and the program folder. One test checks that the program
 * folder comes from the executable, not from the working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "FakeEnvironment.h"
#include "TempDir.h"
#include "settings/CConfig.h"
#include "settings/ProgramPaths.h"

namespace {

struct PathCase {
    const char* name;
    const char* folder;
    const char* file;
    const char* expected;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowsSoundPath : public testing::TestWithParam<PathCase> {};

TEST_P(WindowsSoundPath, ComposesOntoTheProgramFolder) {
    const PathCase& c = GetParam();
    EXPECT_EQ(ResolveSoundPathWindows(c.folder, c.file), c.expected);
}

// In Windows style a file with a drive is kept as it is. Otherwise it is joined with a backslash,
// forward slashes become backslashes, and doubled or trailing separators collapse, so a folder
// full of extra backslashes still gives C:\Games\Tool\sounds\a.wav.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsSoundPath,
    testing::Values(PathCase{"BareName", "C:\\Games\\Tool", "Zolvane.wav", "C:\\Games\\Tool\\Zolvane.wav"},
                    PathCase{"FileWithDrive", "C:\\Games\\Tool", "D:\\Sounds\\a.wav", "D:\\Sounds\\a.wav"},
                    PathCase{"RelativeDirectory", "C:\\Games\\Tool", "sounds\\a.wav", "C:\\Games\\Tool\\sounds\\a.wav"},
                    PathCase{"ForwardSlashFolder", "C:/Games/Tool", "Zolvane.wav", "C:\\Games\\Tool\\Zolvane.wav"},
                    PathCase{"DoubledSeparators", "C:\\\\Games\\\\\\Tool\\\\", "sounds\\a.wav",
                             "C:\\Games\\Tool\\sounds\\a.wav"}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

class PosixSoundPath : public testing::TestWithParam<PathCase> {};

TEST_P(PosixSoundPath, ComposesOntoTheProgramFolder) {
    const PathCase& c = GetParam();
    EXPECT_EQ(ResolveSoundPathPosix(c.folder, c.file), c.expected);
}

// In POSIX style an absolute file is kept, and a folder's trailing slash is not doubled, so "/"
// and "a.wav" give "/a.wav".
INSTANTIATE_TEST_SUITE_P(Cases, PosixSoundPath,
                         testing::Values(PathCase{"BareName", "/opt/wenzo", "Zolvane.wav", "/opt/wenzo/Zolvane.wav"},
                                         PathCase{"AbsoluteFile", "/opt/wenzo", "/usr/share/a.wav", "/usr/share/a.wav"},
                                         PathCase{"RelativeDirectory", "/opt/wenzo/", "sounds/a.wav",
                                                  "/opt/wenzo/sounds/a.wav"},
                                         PathCase{"RootFolder", "/", "a.wav", "/a.wav"}),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(ProgramFolder, IsTheExecutablesFolderNotTheWorkingDirectory) {
    auto cwd = std::filesystem::current_path();
    // Moving to "/" makes any folder taken from the working directory differ. The old directory is
    // restored before checking, so a failure does not leave it changed.
    std::filesystem::current_path("/");
    std::string folder = GetProgramFolder();
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::equivalent(folder, WENZO_TEST_PROGRAM_DIR)) << folder;
}

// style picks the path rules and which variables count; expected is empty where no folder can be
// found.
struct UserFolderCase {
    const char* name;
    PathStyle style;
    std::map<std::string, std::string> environment;
    const char* expected;
};

void PrintTo(const UserFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class UserSettingsFolderTest : public testing::TestWithParam<UserFolderCase> {};

TEST_P(UserSettingsFolderTest, FollowsTheEnvironment) {
    const UserFolderCase& c = GetParam();
    EXPECT_EQ(UserSettingsFolder(c.style, Environment(c.environment)), c.expected);
}

// On POSIX an absolute XDG_CONFIG_HOME wins. When it is unset, empty or relative, the folder falls
// back to HOME/.config without doubling HOME's trailing slash, and a relative HOME gives empty. On
// Windows the folder is APPDATA plus Wenzo, and it is empty without APPDATA whatever XDG says.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserSettingsFolderTest,
    testing::Values(
        UserFolderCase{
            "XdgConfigHome", PathStyle::Posix, {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/a"}}, "/cfg/wenzo"},
        UserFolderCase{"HomeWhenXdgIsUnset", PathStyle::Posix, {{"HOME", "/home/a/"}}, "/home/a/.config/wenzo"},
        UserFolderCase{"HomeWhenXdgIsEmpty",
                       PathStyle::Posix,
                       {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/a"}},
                       "/home/a/.config/wenzo"},
        UserFolderCase{"RelativeXdgIsIgnored",
                       PathStyle::Posix,
                       {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/a"}},
                       "/home/a/.config/wenzo"},
        UserFolderCase{"NothingToGoBy", PathStyle::Posix, {{"HOME", "relative"}}, ""},
        UserFolderCase{"AppData",
                       PathStyle::Windows,
                       {{"APPDATA", "C:\\Users\\a\\AppData\\Roaming"}},
                       "C:\\Users\\a\\AppData\\Roaming\\Wenzo"},
        UserFolderCase{"AppDataIgnoresXdg", PathStyle::Windows, {{"XDG_CONFIG_HOME", "/cfg"}}, ""}),
    [](const testing::TestParamInfo<UserFolderCase>& info) { return std::string(info.param.name); });

// A writable program folder keeps the settings beside it, with perUser false. Otherwise the user
// folder is used, with perUser true, joined in the given path style.
TEST(SettingsLocationChoice, BesideAWritablePortableCopyElseInTheUserFolder) {
    const SettingsLocation beside = ChooseSettingsLocation("/opt/w", true, "/home/a/.config/wenzo", PathStyle::Posix);
    EXPECT_EQ(beside.path, "/opt/w/Zolvane.ini");
    EXPECT_FALSE(beside.perUser);
    const SettingsLocation user = ChooseSettingsLocation("/opt/w", false, "/home/a/.config/wenzo", PathStyle::Posix);
    EXPECT_EQ(user.path, "/home/a/.config/wenzo/Zolvane.ini");
    EXPECT_TRUE(user.perUser);
    const SettingsLocation windows = ChooseSettingsLocation(
        "C:\\Program Files\\Wenzo", false, "C:\\Users\\a\\AppData\\Roaming\\Wenzo", PathStyle::Windows);
    EXPECT_EQ(windows.path, "C:\\Users\\a\\AppData\\Roaming\\Wenzo\\Zolvane.ini");
    // No user folder: beside the program, where a save fails and says so.
    EXPECT_EQ(ChooseSettingsLocation("/usr/bin", false, "", PathStyle::Posix).path, "/usr/bin/Zolvane.ini");
}

}  // namespace
