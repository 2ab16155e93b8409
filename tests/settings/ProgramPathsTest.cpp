#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
