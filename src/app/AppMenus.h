#pragma once

#include <functional>

#include "shell/CommandIds.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Receives the command id of a chosen menu item.
using CommandHandler = std::function<void(int commandId)>;

// Menu 129, the main window's menu bar: "Options", "Rooms", "Help".
QMenuBar* BuildMainMenu(QWidget* parent, CommandHandler onCommand);
void AddMainMenus(QMenuBar* bar, CommandHandler onCommand);
// Makes the bar's titles all fit in width: the desktop's font where it fits, a smaller one where
// the screen's density makes it too big (a title behind the bar's extension button is one nobody
// finds). The menus the titles open keep the desktop's font.
void FitMenuTitles(QMenuBar* bar, int width);

// Menu 137's pop-up: "Restore", "Options", "Exit".
QMenu* BuildTrayMenu(QWidget* parent, CommandHandler onCommand);

// The action of a command anywhere under a menu bar or menu; null when there is none.
QAction* FindCommand(const QWidget* menuOrBar, int commandId);
