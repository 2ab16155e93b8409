#include "app/AppMenus.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cmath>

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

namespace {

// The width the titles take in the bar's font: the text as QFontMetrics measures it, and the whole
// row with the style's padding and spacing around each title.
struct TitleRow {
    double text = 0;
    int row = 0;
};

TitleRow MeasureTitles(QMenuBar* bar) {
    TitleRow measured;
    const QFontMetricsF metrics(bar->font());
    for (const QAction* action : bar->actions()) {
        if (!action->isVisible()) continue;
        measured.text += metrics.horizontalAdvance(QString(action->text()).remove(QLatin1Char('&')));
    }
    measured.row = bar->sizeHint().width();
    return measured;
}

}  // namespace

void FitMenuTitles(QMenuBar* bar, int width) {
    // From the desktop's font each time, so that a wider bar gets it back.
    bar->setFont(QFont());
    const TitleRow measured = MeasureTitles(bar);
    if (measured.row <= width || measured.text <= 0) return;
    QFont font = bar->font();
    const bool inPoints = font.pointSizeF() > 0;
    const double full = inPoints ? font.pointSizeF() : font.pixelSize();
    const double step = inPoints ? 0.25 : 1.0;
    const double smallest = inPoints ? 5.0 : 7.0;
    const auto fits = [&](double size) {
        if (inPoints) {
            font.setPointSizeF(size);
        } else {
            font.setPixelSize(static_cast<int>(size));
        }
        bar->setFont(font);
        return MeasureTitles(bar).row <= width;
    };
    // The padding stays as it is and the text shrinks into what is left; hinting makes widths not
    // quite proportional, so the style's own measure settles the last steps either way.
    const double room = width - (measured.row - measured.text);
    double size = std::max(std::floor(full * std::clamp(room / measured.text, 0.0, 1.0) / step) * step, smallest);
    if (fits(size)) {
        while (size + step < full && fits(size + step)) size += step;
    } else {
        while (size - step >= smallest && !fits(size - step)) size -= step;
        size = std::max(size - step, smallest);
    }
    fits(size);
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
