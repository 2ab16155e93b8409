#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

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

INSTANTIATE_TEST_SUITE_P(Cases, PosixSoundPath,
                         testing::Values(PathCase{"BareName", "/opt/wenzo", "Zolvane.wav", "/opt/wenzo/Zolvane.wav"},
                                         PathCase{"AbsoluteFile", "/opt/wenzo", "/usr/share/a.wav", "/usr/share/a.wav"},
                                         PathCase{"RelativeDirectory", "/opt/wenzo/", "sounds/a.wav",
                                                  "/opt/wenzo/sounds/a.wav"},
                                         PathCase{"RootFolder", "/", "a.wav", "/a.wav"}),
                         [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(ProgramFolder, IsTheExecutablesFolderNotTheWorkingDirectory) {
    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path("/");
    std::string folder = GetProgramFolder();
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::equivalent(folder, WENZO_TEST_PROGRAM_DIR)) << folder;
}

// An environment of a few variables.
EnvironmentLookup Environment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    };
}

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

class SettingsPlace : public testing::Test {
protected:
    std::string UserFolder() const { return (dir.Path() / "config" / "wenzo").string(); }
    SettingsLocation For(const std::string& programFolder) const {
        return DefaultSettingsLocation(programFolder,
                                       Environment({{"XDG_CONFIG_HOME", (dir.Path() / "config").string()}}));
    }
    int Entries(const std::filesystem::path& folder) const {
        int n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder)) ++n;
        return n;
    }

    TempDir dir;
};

TEST_F(SettingsPlace, AWritableProgramFolderKeepsTheSettingsAndTheProbeLeavesNothing) {
    const std::filesystem::path program = dir.Path() / "portable";
    std::filesystem::create_directory(program);
    const SettingsLocation location = For(program.string());
    EXPECT_EQ(location.path, (program / "Zolvane.ini").string());
    EXPECT_FALSE(location.perUser);
    EXPECT_EQ(Entries(program), 0);
}

TEST_F(SettingsPlace, AFolderNobodyMayWriteSendsThemToTheUserFolder) {
    // No file can be made in /proc, whoever runs the test.
    ASSERT_FALSE(FolderIsWritable("/proc"));
    const SettingsLocation location = For("/proc");
    EXPECT_EQ(location.path, UserFolder() + "/Zolvane.ini");
    EXPECT_TRUE(location.perUser);
}

TEST_F(SettingsPlace, AReadOnlyFolderSendsThemToTheUserFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the administrator";
    const std::filesystem::path program = dir.Path() / "locked";
    std::filesystem::create_directory(program);
    ASSERT_EQ(::chmod(program.c_str(), 0555), 0);
    EXPECT_FALSE(FolderIsWritable(program.string()));
    EXPECT_EQ(For(program.string()).path, UserFolder() + "/Zolvane.ini");
    ::chmod(program.c_str(), 0755);
}

TEST_F(SettingsPlace, AnInstalledProgramUsesTheUserFolderEvenWhereItCouldWrite) {
    const std::filesystem::path prefix = dir.Path() / "usr";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "wenzo");
    ASSERT_TRUE(FolderIsWritable((prefix / "bin").string()));
    const SettingsLocation location = For((prefix / "bin").string());
    EXPECT_EQ(location.path, UserFolder() + "/Zolvane.ini");
    EXPECT_TRUE(location.perUser);
    EXPECT_EQ(Entries(prefix / "bin"), 0);
}

TEST_F(SettingsPlace, TheUserFolderIsMadeByTheFirstWriteOnly) {
    const CConfig config(For("/proc"));
    EXPECT_EQ(config.ReadInt("SPEED", "PlaySpeed:", 5), 5);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "config")) << "reading made a folder";
    ASSERT_TRUE(config.WriteInt("SPEED", "PlaySpeed:", 7));
    EXPECT_EQ(CConfig(UserFolder() + "/Zolvane.ini").ReadInt("SPEED", "PlaySpeed:", 0), 7);
    struct stat st {};
    ASSERT_EQ(::stat(UserFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SettingsPlace, AFolderInTheWayOfTheUserFolderFailsTheWriteAndIsKept) {
    std::filesystem::create_directory(dir.Path() / "config");
    TempDir::Put(UserFolder(), "mine");
    EXPECT_FALSE(CConfig(For("/proc")).WriteInt("SPEED", "PlaySpeed:", 7));
    EXPECT_EQ(TempDir::Get(UserFolder()), "mine");
}

}  // namespace

namespace {

// A relative sound name is found beside a portable copy, in an installed tree's data folder, or
// in the build's resources; a name found nowhere stays beside the program.
class SoundFileSearch : public testing::Test {
protected:
    void TearDown() override { SetProgramFolder({}); }
    TempDir dir;
};

TEST_F(SoundFileSearch, BesideTheProgramThenInTheInstalledDataFolder) {
    const std::filesystem::path bin = dir.Path() / "usr" / "bin";
    const std::filesystem::path data = dir.Path() / "usr" / "share" / "wenzo";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    SetProgramFolder(bin.string());
    EXPECT_EQ(FindSoundFile("ring.wav"), (bin / "ring.wav").string()) << "found nowhere";
    TempDir::Put((data / "ring.wav").string(), "RIFF");
    EXPECT_EQ(std::filesystem::weakly_canonical(FindSoundFile("ring.wav")), data / "ring.wav");
    TempDir::Put((bin / "ring.wav").string(), "RIFF");
    EXPECT_EQ(FindSoundFile("ring.wav"), (bin / "ring.wav").string());
    EXPECT_EQ(FindSoundFile((data / "ring.wav").string()), (data / "ring.wav").string());
    EXPECT_EQ(FindSoundFile("/nowhere/ring.wav"), "/nowhere/ring.wav");
}

TEST_F(SoundFileSearch, TheStartupSoundIsFoundFromTheBuildTree) {
    SetProgramFolder(dir.Path().string());
    EXPECT_EQ(std::filesystem::weakly_canonical(FindSoundFile("Zolvane.wav")),
              std::filesystem::weakly_canonical(WENZO_SOURCE_DIR "/resources/sounds/Zolvane.wav"));
}

}  // namespace
