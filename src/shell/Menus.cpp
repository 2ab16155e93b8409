/*
 * Constant tables for the main menu bar and the tray pop-up. Both functions return spans over
 * static arrays, so the items stay valid for the whole run.
 */
#include "shell/Menus.h"

#include <array>

namespace {

using namespace Cmd;

// A {nullptr, 0} entry is a separator, so a shell must test text before using it.
constexpr MenuItem kOptions[] = {
    {"Program options", kProgramOptions}, {nullptr, 0}, {"Request a feature", kRequestFeature}};
constexpr MenuItem kRooms[] = {{"Kelu", kKelu}};
constexpr MenuItem kHelp[] = {{"About Vexlo Wenzo", kAbout},   {nullptr, 0}, {"Website", kWebsite},
                              {"Instructions", kInstructions}, {nullptr, 0}, {"&Submit a bug report", kBugReport}};
// The tray's "Options" item carries its own command id, kTrayOptions, not kProgramOptions.
constexpr MenuItem kTray[] = {
    {"Restore", kTrayRestore}, {nullptr, 0}, {"Options", kTrayOptions}, {nullptr, 0}, {"Exit", kAppExit}};

constexpr std::array<MenuColumn, 3> kMainMenu{{{"Options", kOptions}, {"Rooms", kRooms}, {"Help", kHelp}}};

}  // namespace

std::span<const MenuColumn> MainMenu() {
    return kMainMenu;
}

std::span<const MenuItem> TrayMenu() {
    return kTray;
}
