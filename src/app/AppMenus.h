#pragma once

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Command ids of the menus; every action carries its id as data.
namespace CommandId {
inline constexpr int kProgramOptions = 32771;
inline constexpr int kRequestFeature = 32772;
inline constexpr int kAbout = 32774;
inline constexpr int kWebsite = 32775;
inline constexpr int kBugReport = 32777;
inline constexpr int kKeluRoom = 32778;
inline constexpr int kInstructions = 32781;
inline constexpr int kRestore = 32789;
inline constexpr int kTrayOptions = 32791;
inline constexpr int kExit = 57665;
}  // namespace CommandId

// Receives the command id of a chosen menu item.
using CommandHandler = std::function<void(int commandId)>;

// Menu 129, the main window's menu bar: "Options", "Rooms", "Help".
QMenuBar* BuildMainMenu(QWidget* parent, CommandHandler onCommand);
void AddMainMenus(QMenuBar* bar, CommandHandler onCommand);

// Menu 137's pop-up: "Restore", "Options", "Exit".
QMenu* BuildTrayMenu(QWidget* parent, CommandHandler onCommand);

// The action of a command anywhere under a menu bar or menu; null when there is none.
QAction* FindCommand(const QWidget* menuOrBar, int commandId);
