/*
 * Tests TrayIcon against a real QWidget. The fixture builds the icon with a command callback, a
 * switchable tray-availability check and a fixed cursor, then shows and minimizes the window. Each
 * test drives the icon through MinimizeToTray, through Notify with an icon id and a mouse message,
 * through the QSystemTrayIcon activated signal or through a menu action. It then checks the
 * window's visibility, whether the icon is shown and whether the menu is open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <vector>

#include "app/AppMenus.h"
#include "app/TrayIcon.h"

namespace {

// The main window's part in the tray's story: it routes the tray menu's commands the way the main
// window does (Restore to the tray, Options noted with the window's visibility, Exit closes).
class Tray : public testing::Test {
protected:
    Tray() {
        data.owner = &window;
        tray = std::make_unique<TrayIcon>(data, [this](int id) { OnCommand(id); });
        // The lambda reads trayAvailable on each call, so a test can switch the tray off after
        // construction, as WithoutASystemTrayTheWindowStaysOnTheTaskBar does.
        tray->SetAvailability([this] { return trayAvailable; });
        // The fixed cursor at (500, 400) is the point that TrayMenuOpening checks the menu's
        // corner against.
        tray->SetCursorSource([] { return QPoint(500, 400); });
        window.resize(200, 300);
        window.show();
        // Every test starts from a window that is minimized but not hidden, so hiding can only
        // come from MinimizeToTray.
        window.showMinimized();
    }

    // Restore is handed back to the tray, Options only records whether the window was hidden at
    // that moment, and Exit removes the icon before the window closes.
    void OnCommand(int id) {
        commands.push_back(id);
        if (id == Cmd::kTrayRestore) tray->Restore();
        if (id == Cmd::kTrayOptions) optionsWhileHidden.push_back(window.isHidden());
        if (id == Cmd::kAppExit) {
            tray->Remove();
            window.close();
        }
    }

    // A failed ASSERT_NE returns from Choose only, so the caller's later expectations still run
    // and report their own failures.
    void Choose(int id) {
        QAction* action = FindCommand(tray->Menu(), id);
        ASSERT_NE(action, nullptr);
        action->trigger();
    }

    QWidget window;
    TrayIconData data;
    std::unique_ptr<TrayIcon> tray;
    bool trayAvailable = true;
    // Every command id is recorded in order of arrival, so
    // ExitClosesFromTheHiddenStateAndRemovesTheIcon can require exactly one.
    std::vector<int> commands;
    std::vector<bool> optionsWhileHidden;
};

// The icon is prepared at construction but not shown until the window is minimized to the tray.
TEST_F(Tray, RecordNamesTheProgramAndTheCallback) {
    EXPECT_EQ(tray->Data().tip, "Vexlo Wenzo");
    EXPECT_EQ(tray->Data().callbackMessage, TrayIcon::WM_TRAYNOTIFY);
    EXPECT_EQ(tray->Data().iconId, 1u);
    EXPECT_EQ(tray->Data().iconResource, 128);
    EXPECT_EQ(tray->SystemTrayIcon()->toolTip(), "Vexlo Wenzo");
    EXPECT_FALSE(tray->SystemTrayIcon()->icon().isNull());
    EXPECT_FALSE(tray->IsIconShown());
}

TEST_F(Tray, MinimizeHidesTheWindowAndShowsTheIcon) {
    EXPECT_TRUE(tray->MinimizeToTray());
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(tray->IsIconShown());
    EXPECT_TRUE(tray->SystemTrayIcon()->isVisible());
}

// Without a tray, MinimizeToTray reports false and the window stays minimized rather than hidden.
TEST_F(Tray, WithoutASystemTrayTheWindowStaysOnTheTaskBar) {
    trayAvailable = false;
    EXPECT_FALSE(tray->MinimizeToTray());
    EXPECT_FALSE(window.isHidden());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(tray->IsIconShown());
}

// Id 1 matches the record's iconId; every message is answered with 0, and only the double click
// changes anything.
TEST_F(Tray, SingleLeftClickDoesNothingDoubleClickRestores) {
    tray->MinimizeToTray();
    EXPECT_EQ(tray->Notify(1, TrayIcon::kLeftButtonDown), 0);
    EXPECT_EQ(tray->Notify(1, TrayIcon::kLeftButtonUp), 0);
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(tray->IsIconShown());
    EXPECT_FALSE(tray->Menu()->isVisible());

    EXPECT_EQ(tray->Notify(1, TrayIcon::kLeftDoubleClick), 0);
    EXPECT_FALSE(window.isHidden());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(tray->IsIconShown());
}

// Id 2 is not this icon's id, so neither the restore nor the menu happens.
TEST_F(Tray, NotificationsForAnotherIconAreIgnored) {
    tray->MinimizeToTray();
    tray->Notify(2, TrayIcon::kLeftDoubleClick);
    tray->Notify(2, TrayIcon::kRightButtonDown);
    EXPECT_TRUE(window.isHidden());
    EXPECT_FALSE(tray->Menu()->isVisible());
}

// The parameter is the raw mouse message, so the same test runs for both messages that open the
// menu.
class TrayMenuOpening : public Tray, public testing::WithParamInterface<std::uintptr_t> {};

TEST_P(TrayMenuOpening, PutsTheMenuBottomRightCornerAtTheCursor) {
    tray->MinimizeToTray();
    tray->Notify(1, GetParam());
    QMenu* menu = tray->Menu();
    ASSERT_TRUE(menu->isVisible());
    // Top-left plus size lands on the cursor, so the menu grows up and to the left. For example, a
    // 120 x 80 menu has its top-left at (380, 320).
    EXPECT_EQ(menu->geometry().topLeft() + QPoint(menu->width(), menu->height()), QPoint(500, 400));
    menu->hide();
}

INSTANTIATE_TEST_SUITE_P(RightPressAndContextMenu, TrayMenuOpening,
                         testing::Values(TrayIcon::kRightButtonDown, TrayIcon::kContextMenu));

// Trigger acts like a single click and does nothing, Context opens the menu, and DoubleClick
// restores the window.
TEST_F(Tray, SystemTrayActivationsMapToTheMouseMessages) {
    tray->MinimizeToTray();
    emit tray->SystemTrayIcon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isHidden());
    EXPECT_FALSE(tray->Menu()->isVisible());
    emit tray->SystemTrayIcon()->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(tray->Menu()->isVisible());
    tray->Menu()->hide();
    emit tray->SystemTrayIcon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(window.isHidden());
    EXPECT_FALSE(tray->IsIconShown());
}

TEST_F(Tray, RestoreFromTheMenuShowsTheWindowAndRemovesTheIcon) {
    tray->MinimizeToTray();
    Choose(Cmd::kTrayRestore);
    EXPECT_FALSE(window.isHidden());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(tray->IsIconShown());
}

TEST_F(Tray, OptionsFromTheMenuArriveWhileTheWindowStaysHidden) {
    tray->MinimizeToTray();
    Choose(Cmd::kTrayOptions);
    // A single true shows that Options arrived once while the window was still hidden.
    EXPECT_EQ(optionsWhileHidden, std::vector<bool>{true});
    EXPECT_TRUE(window.isHidden());
    EXPECT_TRUE(tray->IsIconShown());
}

TEST_F(Tray, ExitClosesFromTheHiddenStateAndRemovesTheIcon) {
    tray->MinimizeToTray();
    Choose(Cmd::kAppExit);
    EXPECT_EQ(commands, std::vector<int>{Cmd::kAppExit});
    EXPECT_FALSE(tray->IsIconShown());
    EXPECT_FALSE(tray->SystemTrayIcon()->isVisible());
}

}  // namespace
