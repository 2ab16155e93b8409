#pragma once

#include <span>

#include "shell/CommandIds.h"

// The menus' items, for every shell to build its menus from.
struct MenuItem {
    const char* text;  // null for a separator
    int id;
};

struct MenuColumn {
    const char* title;
    std::span<const MenuItem> items;
};

// Menu 129, the main window's menu bar: "Options", "Rooms", "Help".
std::span<const MenuColumn> MainMenu();
// Menu 137's pop-up: "Restore", "Options", "Exit".
std::span<const MenuItem> TrayMenu();

inline constexpr int kMainMenuId = 129;
inline constexpr int kTrayMenuId = 137;
