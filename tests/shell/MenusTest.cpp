#include <gtest/gtest.h>

#include <string>

#include "shell/Menus.h"

namespace {

std::string Describe(std::span<const MenuItem> items) {
    std::string out;
    for (const MenuItem& item : items) {
        out += item.text ? std::string(item.text) + "=" + std::to_string(item.id) : std::string("-");
        out += ";";
    }
    return out;
}

TEST(Menus, MainMenuHasItsThreeColumnsInOrder) {
    ASSERT_EQ(MainMenu().size(), 3u);
    EXPECT_STREQ(MainMenu()[0].title, "Options");
    EXPECT_EQ(Describe(MainMenu()[0].items), "Program options=32771;-;Request a feature=32772;");
    EXPECT_STREQ(MainMenu()[1].title, "Rooms");
    EXPECT_EQ(Describe(MainMenu()[1].items), "Kelu=32778;");
    EXPECT_STREQ(MainMenu()[2].title, "Help");
    EXPECT_EQ(Describe(MainMenu()[2].items),
              "About Vexlo Wenzo=32774;-;Website=32775;Instructions=32781;-;&Submit a bug report=32777;");
}

TEST(Menus, TrayMenuRestoresOpensOptionsAndExits) {
    EXPECT_EQ(Describe(TrayMenu()), "Restore=32789;-;Options=32791;-;Exit=57665;");
}

}  // namespace
