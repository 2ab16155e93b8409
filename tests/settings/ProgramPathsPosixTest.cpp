// Where settings and sounds are looked for on a system with XDG folders and permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "FakeEnvironment.h"
#include "TempDir.h"
#include "settings/CConfig.h"
#include "settings/ProgramPaths.h"

namespace {

// For asks DefaultSettingsLocation with XDG_CONFIG_HOME inside the temp folder, so the per-user
// choice lands in UserFolder and never in the real home.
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

// A plain writable folder is taken as a portable copy; the folder being empty afterwards shows the
// writability probe removed whatever it made.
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
    // Root is not stopped by permission bits, so mode 0555 would not make the folder read-only for
    // it.
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the administrator";
    const std::filesystem::path program = dir.Path() / "locked";
    std::filesystem::create_directory(program);
    ASSERT_EQ(::chmod(program.c_str(), 0555), 0);
    EXPECT_FALSE(FolderIsWritable(program.string()));
    EXPECT_EQ(For(program.string()).path, UserFolder() + "/Zolvane.ini");
    ::chmod(program.c_str(), 0755);
}

// A bin folder beside share/wenzo marks an installed tree, which sends the settings to the user
// folder even though bin is writable; the choice leaves nothing in bin.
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

// Reading a missing file must not create folders. The first write makes the user folder with mode
// 0700, open to its owner alone.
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

// A file named wenzo where the user folder should be makes the write fail, and that file is left
// as it was.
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
    // Sets the program folder back to empty so the next test does not start from this test's
    // folder.
    void TearDown() override { SetProgramFolder({}); }
    TempDir dir;
};

// The order traced here: a name found nowhere resolves beside the program, and a copy in
// share/wenzo is found next. A copy beside the program then wins. Absolute paths come back as
// given, even when missing.
TEST_F(SoundFileSearch, BesideTheProgramThenInTheInstalledDataFolder) {
    const std::filesystem::path bin = dir.Path() / "usr" / "bin";
    const std::filesystem::path data = dir.Path() / "usr" / "share" / "wenzo";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    SetProgramFolder(bin.string());
    EXPECT_EQ(FindSoundFile("ring.wav"), (bin / "ring.wav").string()) << "found nowhere";
    TempDir::Put((data / "ring.wav").string(), "RIFF");
    // Compared after weakly_canonical, because the test does not fix how the returned path into
    // the data folder is spelled.
    EXPECT_EQ(std::filesystem::weakly_canonical(FindSoundFile("ring.wav")), data / "ring.wav");
    TempDir::Put((bin / "ring.wav").string(), "RIFF");
    EXPECT_EQ(FindSoundFile("ring.wav"), (bin / "ring.wav").string());
    EXPECT_EQ(FindSoundFile((data / "ring.wav").string()), (data / "ring.wav").string());
    EXPECT_EQ(FindSoundFile("/nowhere/ring.wav"), "/nowhere/ring.wav");
}

// The program folder is an empty temp folder, so the startup sound is expected from the source
// tree's resources, whose root the build passes as WENZO_SOURCE_DIR.
TEST_F(SoundFileSearch, TheStartupSoundIsFoundFromTheBuildTree) {
    SetProgramFolder(dir.Path().string());
    EXPECT_EQ(std::filesystem::weakly_canonical(FindSoundFile("Zolvane.wav")),
              std::filesystem::weakly_canonical(WENZO_SOURCE_DIR "/resources/sounds/Zolvane.wav"));
}

}  // namespace
