/*
 * Checks the menus that BuildMainMenu and BuildTrayMenu create: their titles and item texts in
 * order with separators, how FitMenuTitles shrinks the menu bar's font to fit a narrow width and
 * gives it back, and that triggering each item passes its command id to the handler. Items
 * flattens a menu into a string list, so a whole menu compares in one assertion. FindCommand
 * locates an action by id in either kind of menu. Each test builds its menus on a fresh owner
 * widget.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/AppMenus.h"

namespace {

// A menu's items as text, "-" for a separator.
QStringList Items(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

TEST(MainMenu, HasTheThreeMenusWithTheirItemsAndSeparatorsInOrder) {
    QWidget owner;
    // An empty handler is passed because this test never triggers an item.
    QMenuBar* bar = BuildMainMenu(&owner, {});
    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "Options");
    EXPECT_EQ(menus[1]->text(), "Rooms");
    EXPECT_EQ(menus[2]->text(), "Help");
    // Separators compare as "-", so a moved or missing separator fails just as a renamed item
    // does.
    EXPECT_EQ(Items(menus[0]->menu()), QStringList({"Program options", "-", "Request a feature"}));
    EXPECT_EQ(Items(menus[1]->menu()), QStringList({"Kelu"}));
    EXPECT_EQ(Items(menus[2]->menu()),
              QStringList({"About Vexlo Wenzo", "-", "Website", "Instructions", "-", "&Submit a bug report"}));
}

// A bar too narrow for the titles in the desktop's font (as the skin's width is at 192 dpi) takes a
// smaller one, just small enough; a wide enough bar keeps or gets back the desktop's, and so do the
// menus under it.
TEST(MainMenu, TitlesShrinkToFitANarrowBarAndOnlyThen) {
    QWidget owner;
    owner.resize(600, 300);
    QMenuBar* bar = BuildMainMenu(&owner, {});
    const QFont desktop = bar->font();
    // The bar's preferred width in the desktop font is the baseline, and both 90% and 75% of it
    // must force a smaller font.
    const int full = bar->sizeHint().width();
    // Integer arithmetic with the multiplication first: a full width of 500 gives passes at 450
    // and 375.
    for (const int width : {full * 9 / 10, full * 3 / 4}) {
        SCOPED_TRACE(width);
        owner.resize(width, 300);
        FitMenuTitles(bar, width);
        EXPECT_LE(bar->sizeHint().width(), width);
        EXPECT_LT(bar->font().pointSizeF(), desktop.pointSizeF());
        // A quarter point larger would not fit.
        QFont larger = bar->font();
        // Growing the font by 0.25 point must overflow the width, which shows the chosen size is
        // the largest that fits at that step. The larger font stays on the bar, so the next pass's
        // FitMenuTitles starts from a font that is too large.
        larger.setPointSizeF(larger.pointSizeF() + 0.25);
        bar->setFont(larger);
        EXPECT_GT(bar->sizeHint().width(), width);
        // Only the bar's own font shrinks, and each drop-down menu keeps the desktop font.
        for (const QAction* action : bar->actions()) EXPECT_EQ(action->menu()->font(), desktop);
    }
    owner.resize(600, 300);
    // Widening back to 600 must restore the exact desktop font, not just some font that fits.
    FitMenuTitles(bar, 600);
    EXPECT_EQ(bar->font(), desktop);
}

TEST(TrayMenu, HasRestoreOptionsAndExitBetweenSeparators) {
    // No owner is given, so the unique_ptr holds the menu for the test's length.
    std::unique_ptr<QMenu> menu(BuildTrayMenu(nullptr, {}));
    EXPECT_EQ(Items(menu.get()), QStringList({"Restore", "-", "Options", "-", "Exit"}));
}

// One menu item to check: the generated test's name, which builder makes the item, its command id
// and the text it must show.
struct CommandCase {
    const char* name;
    bool trayMenu;
    int id;
    const char* text;
};

class MenuCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(MenuCommand, ChoosingTheItemSendsItsCommandId) {
    const CommandCase& c = GetParam();
    std::vector<int> received;
    QWidget owner;
    const CommandHandler handler = [&](int id) { received.push_back(id); };
    // Both builders' results are treated as QWidget, so FindCommand searches either the tray menu
    // or the menu bar.
    QWidget* menu = c.trayMenu ? static_cast<QWidget*>(BuildTrayMenu(&owner, handler))
                               : static_cast<QWidget*>(BuildMainMenu(&owner, handler));
    QAction* action = FindCommand(menu, c.id);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), c.text);
    action->trigger();
    // Exactly one call with exactly this id, so triggering must not also send some other command.
    EXPECT_EQ(received, std::vector<int>{c.id});
}

// The name field becomes each generated test's suffix, so it must be unique and made only of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllCommands, MenuCommand,
                         testing::Values(CommandCase{"ProgramOptions", false, 32771, "Program options"},
                                         CommandCase{"RequestAFeature", false, 32772, "Request a feature"},
                                         CommandCase{"About", false, 32774, "About Vexlo Wenzo"},
                                         CommandCase{"Website", false, 32775, "Website"},
                                         CommandCase{"BugReport", false, 32777, "&Submit a bug report"},
                                         CommandCase{"KeluRoom", false, 32778, "Kelu"},
                                         CommandCase{"Instructions", false, 32781, "Instructions"},
                                         CommandCase{"Restore", true, 32789, "Restore"},
                                         CommandCase{"TrayOptions", true, 32791, "Options"},
                                         CommandCase{"Exit", true, 57665, "Exit"}),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace
