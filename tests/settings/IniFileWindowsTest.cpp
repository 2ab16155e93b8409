/*
 * Checks how CConfig replaces the settings file on Windows while another handle has it open. The
 * share mode of that handle decides whether the write may succeed. Either way the file stays
 * whole, no temporary file is left, and the other handle reads a complete old or new file.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "IniFileFixture.h"

// Replacing the settings file on Windows while another program has it open.
namespace {

// Opens the file read-only with the given share mode, standing in for the other program.
// ReadFromStart rewinds and reads at most 256 bytes, which is enough for the short files used
// here.
struct OpenByOther {
    HANDLE h;
    explicit OpenByOther(const std::string& path, DWORD share)
        : h(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OpenByOther() { CloseHandle(h); }
    std::string ReadFromStart() const {
        SetFilePointer(h, 0, nullptr, FILE_BEGIN);
        char buffer[256];
        DWORD got = 0;
        ReadFile(h, buffer, sizeof buffer, &got, nullptr);
        return std::string(buffer, got);
    }
};

int Entries(const std::filesystem::path& dir) {
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

struct SharingCase {
    const char* name;
    DWORD share;
    bool writable;  // whether a program holding the file this way lets it be rewritten at all
};

void PrintTo(const SharingCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileHeldOpen : public IniFileOnDisk, public testing::WithParamInterface<SharingCase> {};

TEST_P(IniFileHeldOpen, WriteReplacesTheFileOrLeavesItWhole) {
    const SharingCase& c = GetParam();
    TempDir::Put(path, "[A]\na=1\n");
    OpenByOther other(path, c.share);
    ASSERT_NE(other.h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CConfig(path).ReadInt("A", "a", 9), 1);

    EXPECT_EQ(CConfig(path).WriteInt("A", "a", 2), c.writable);
    EXPECT_EQ(TempDir::Get(path), c.writable ? "[A]\na=2\n" : "[A]\na=1\n");
    EXPECT_EQ(CConfig(path).ReadInt("A", "a", 9), c.writable ? 2 : 1);
    EXPECT_EQ(Entries(dir.Path()), 1) << "a temporary file was left behind";
    // The other program's handle still reads a whole file, old or new.
    const std::string seen = other.ReadFromStart();
    EXPECT_TRUE(seen == "[A]\na=1\n" || seen == "[A]\na=2\n") << seen;
}

// The write succeeds without FILE_SHARE_DELETE. A holder that shares only reading blocks it, and
// the file keeps its old content.
INSTANTIATE_TEST_SUITE_P(Sharing, IniFileHeldOpen,
                         testing::Values(SharingCase{"ReadWriteDelete",
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
                                         SharingCase{"ReadWrite", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
                                         SharingCase{"ReadOnly", FILE_SHARE_READ, false}),
                         [](const testing::TestParamInfo<SharingCase>& info) { return std::string(info.param.name); });

// The writer shares only reading, so the read must open for reading with write sharing allowed, or
// Windows refuses the open.
TEST_F(IniFileOnDisk, ReadsWhileAnotherProgramWritesIt) {
    TempDir::Put(path, "[A]\na=4\n");
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CConfig(path).ReadInt("A", "a", 9), 4);
    CloseHandle(writer);
}

// The hidden attribute survives the replacement, and no second file is left beside it.
TEST_F(IniFileOnDisk, ReplacedFileKeepsItsAttributes) {
    TempDir::Put(path, "[A]\na=1\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(CConfig(path).WriteInt("A", "a", 2));
    EXPECT_EQ(TempDir::Get(path), "[A]\na=2\n");
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(Entries(dir.Path()), 1);
}

}  // namespace
