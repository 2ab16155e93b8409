#include "app/AppMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "shell/Menus.h"

namespace {

void AddItems(QMenu* menu, std::span<const MenuItem> items, const CommandHandler& onCommand) {
    for (const MenuItem& item : items) {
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
    for (const MenuColumn& column : MainMenu()) {
        AddItems(bar->addMenu(QString::fromLatin1(column.title)), column.items, onCommand);
    }
}

QMenuBar* BuildMainMenu(QWidget* parent, CommandHandler onCommand) {
    auto* bar = new QMenuBar(parent);
    AddMainMenus(bar, std::move(onCommand));
    return bar;
}

QMenu* BuildTrayMenu(QWidget* parent, CommandHandler onCommand) {
    auto* menu = new QMenu(parent);
    AddItems(menu, TrayMenu(), onCommand);
    return menu;
}

QAction* FindCommand(const QWidget* menuOrBar, int commandId) {
    if (menuOrBar == nullptr) return nullptr;
    for (QAction* action : menuOrBar->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->data().isValid() && action->data().toInt() == commandId) return action;
    }
    return nullptr;
}
