#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "IniFileFixture.h"

// What replacing the file keeps on a POSIX system: its mode, a symbolic link, and the old file
// when the disk runs out.
namespace {

TEST_F(IniFileOnDisk, WriteKeepsPermissionsAndLeavesNoTemporaryFile) {
    TempDir::Put(path, "[A]\na=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(CConfig(path).WriteInt("A", "a", 2));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(IniFileOnDisk, WriteThroughSymlinkUpdatesTheLinkedFile) {
    std::string real = dir.File("real.ini");
    TempDir::Put(real, "[A]\na=1\n");
    std::filesystem::create_symlink("real.ini", path);
    EXPECT_TRUE(CConfig(path).WriteInt("A", "a", 2));
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(TempDir::Get(real), "[A]\na=2\n");
}

// A full disk: root ignores permissions, but not the file size limit.
TEST_F(IniFileOnDisk, WriteThatRunsOutOfSpaceIsReportedAndKeepsOldFile) {
    std::string original = "[SOUND]\nSoundFile:=old.wav\n";
    TempDir::Put(path, original);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 16;
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    bool written = CConfig(path).WriteString("SOUND", "SoundFile:", std::string(200, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(TempDir::Get(path), original);
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
