#pragma once

// Command ids of the main window's buttons and menus (the tray menu's too).
namespace Cmd {
inline constexpr int kAutoPlay = 1003;
inline constexpr int kShowHint = 1004;
inline constexpr int kPlayHint = 1005;
inline constexpr int kCollapse = 1006;
inline constexpr int kProgramOptions = 32771;
inline constexpr int kRequestFeature = 32772;
inline constexpr int kAbout = 32774;
inline constexpr int kWebsite = 32775;
inline constexpr int kBugReport = 32777;
inline constexpr int kKelu = 32778;
inline constexpr int kInstructions = 32781;
inline constexpr int kTrayRestore = 32789;
inline constexpr int kTrayOptions = 32791;
inline constexpr int kAppExit = 57665;
}  // namespace Cmd
