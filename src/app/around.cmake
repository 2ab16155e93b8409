# The pieces around the main window: menus, about box, tray icon and the news strip.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
wenzo_add_library(wenzo_around
  SOURCES AppMenus.cpp CAboutDlg.cpp TickerRunner.cpp TickerStrip.cpp TrayIcon.cpp
  LIBS Qt6::Widgets wenzo_ui wenzo_support wenzo_ticker)
set_target_properties(wenzo_around PROPERTIES AUTOMOC ON)
