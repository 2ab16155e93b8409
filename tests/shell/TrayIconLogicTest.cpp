#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/TrayIconLogic.h"

namespace {

class FakeTray : public TrayIconLogic {
public:
    bool available = true;
    std::vector<std::string> log;

    bool IsTrayAvailable() const override { return available; }
    void ShowIcon() override { log.push_back("add icon"); }
    void HideIcon() override { log.push_back("delete icon"); }
    void HideOwner() override { log.push_back("hide"); }
    void RestoreOwner() override { log.push_back("restore"); }
    void BringOwnerToFront() override { log.push_back("front"); }
    void ShowMenuAtCursor() override { log.push_back("menu"); }
};

TEST(TrayIconLogic, MinimisingHidesTheWindowAndAddsTheIconWhereThereIsATray) {
    FakeTray tray;
    EXPECT_TRUE(tray.MinimizeToTray());
    EXPECT_EQ(tray.log, (std::vector<std::string>{"hide", "add icon"}));
    EXPECT_TRUE(tray.IsIconShown());

    FakeTray none;
    none.available = false;
    EXPECT_FALSE(none.MinimizeToTray());
    EXPECT_TRUE(none.log.empty());
    EXPECT_FALSE(none.IsIconShown());
}

TEST(TrayIconLogic, NotificationsByMouseMessage) {
    using T = TrayIconLogic;
    struct Case {
        const char* name;
        std::uintptr_t icon, message;
        std::vector<std::string> done;
        bool shownAfter;
    };
    const Case cases[] = {
        {"right press", 1, T::kRightButtonDown, {"front", "menu"}, true},
        {"context menu key", 1, T::kContextMenu, {"front", "menu"}, true},
        {"double click", 1, T::kLeftDoubleClick, {"restore", "delete icon", "front"}, false},
        {"single left click", 1, T::kLeftButtonDown, {}, true},
        {"left release", 1, T::kLeftButtonUp, {}, true},
        {"another icon", 2, T::kLeftDoubleClick, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTray tray;
        tray.MinimizeToTray();
        tray.log.clear();
        EXPECT_EQ(tray.Notify(c.icon, c.message), 0);
        EXPECT_EQ(tray.log, c.done);
        EXPECT_EQ(tray.IsIconShown(), c.shownAfter);
    }
}

TEST(TrayIconLogic, RestoreAndCloseRemoveTheIcon) {
    FakeTray tray;
    tray.MinimizeToTray();
    tray.log.clear();
    tray.Restore();
    EXPECT_EQ(tray.log, (std::vector<std::string>{"restore", "delete icon"}));
    EXPECT_FALSE(tray.IsIconShown());
    // Closing removes the icon whether or not it was shown.
    tray.log.clear();
    tray.Remove();
    EXPECT_EQ(tray.log, std::vector<std::string>{"delete icon"});
}

}  // namespace
