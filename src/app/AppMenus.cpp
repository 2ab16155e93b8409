#include "app/AppMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

struct Item {
    const char* text;  // null for a separator
    int id;
};

void AddItems(QMenu* menu, std::initializer_list<Item> items, const CommandHandler& onCommand) {
    for (const Item& item : items) {
        if (item.text == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        const int id = item.id;
        QObject::connect(action, &QAction::triggered, menu, [onCommand, id] {
            if (onCommand) onCommand(id);
        });
    }
}

}  // namespace

void AddMainMenus(QMenuBar* bar, CommandHandler onCommand) {
    using namespace Cmd;
    AddItems(bar->addMenu(QStringLiteral("Options")),
             {{"Program options", kProgramOptions}, {nullptr, 0}, {"Request a feature", kRequestFeature}}, onCommand);
    AddItems(bar->addMenu(QStringLiteral("Rooms")), {{"Kelu", kKelu}}, onCommand);
    AddItems(bar->addMenu(QStringLiteral("Help")),
             {{"About Vexlo Wenzo", kAbout},
              {nullptr, 0},
              {"Website", kWebsite},
              {"Instructions", kInstructions},
              {nullptr, 0},
              {"&Submit a bug report", kBugReport}},
             onCommand);
}

QMenuBar* BuildMainMenu(QWidget* parent, CommandHandler onCommand) {
    auto* bar = new QMenuBar(parent);
    AddMainMenus(bar, std::move(onCommand));
    return bar;
}

QMenu* BuildTrayMenu(QWidget* parent, CommandHandler onCommand) {
    using namespace Cmd;
    auto* menu = new QMenu(parent);
    AddItems(menu, {{"Restore", kTrayRestore}, {nullptr, 0}, {"Options", kTrayOptions}, {nullptr, 0}, {"Exit", kAppExit}},
             onCommand);
    return menu;
}

QAction* FindCommand(const QWidget* menuOrBar, int commandId) {
    if (menuOrBar == nullptr) return nullptr;
    for (QAction* action : menuOrBar->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == commandId) return action;
    }
    return nullptr;
}
