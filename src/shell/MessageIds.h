#pragma once

#include <cstdint>

#include "shell/CommandIds.h"

// Message numbers as Windows gives them, so the routing tables read like their Windows originals.
namespace Msg {
inline constexpr unsigned kPaint = 0x000F;
inline constexpr unsigned kClose = 0x0010;
inline constexpr unsigned kQueryDragIcon = 0x0037;
inline constexpr unsigned kInitDialog = 0x0110;
inline constexpr unsigned kCommand = 0x0111;
inline constexpr unsigned kSysCommand = 0x0112;
inline constexpr unsigned kTimer = 0x0113;
// WM_USER + 25: the tray icon's notifications.
inline constexpr unsigned kTrayNotify = 1049;
}  // namespace Msg

// System commands (wParam of WM_SYSCOMMAND; the low four bits are the system's own).
namespace SysCmd {
inline constexpr uintptr_t kMinimize = 0xF020;
inline constexpr uintptr_t kClose = 0xF060;
inline constexpr uintptr_t kRestore = 0xF120;
}  // namespace SysCmd

// Control ids of dialog 102 that are not buttons.
namespace Ctl {
inline constexpr int kDisplay = 1009;
inline constexpr int kTickerPlace = 1010;
}  // namespace Ctl
