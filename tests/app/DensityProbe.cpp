// Wenzo as it starts on a real X server, with its own widgets open to inspection: the main window's
// menu bar, then each dialog a menu opens, as the user would see them at the screen's density. Prints
// one "fault: ..." line per visible flaw and ends with status 1 when there was any; saves what each
// window showed, frame included, to OUTDIR/NAME-DPI.png.
//
//   wenzo_density_probe OUTDIR DPI   (DISPLAY set, Xft.dpi already on the screen)

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/CBaseTemplateApp.h"
#include "app/CBaseTemplateDlg.h"
#include "platform/Platform.h"
#include "settings/CConfig.h"
#include "shell/MessageIds.h"
#include "ticker/TickerDownload.h"

namespace {

int g_faults = 0;

void Fault(const QString& text) {
    ++g_faults;
    std::printf("fault: %s\n", qPrintable(text));
    std::fflush(stdout);
}

QString TextOf(const QWidget* w) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
    return {};
}

QString Name(const QWidget* w) {
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), TextOf(w).left(24));
}

QString Show(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Shown, framed by the window manager and painted.
bool Settled(QWidget* window) {
    const bool up = WaitFor(
        [window] { return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed(); },
        10000);
    // Framed, for the picture; a window manager may be slow to say so, and that is no fault.
    WaitFor([window] { return window->frameGeometry() != window->geometry(); }, 3000);
    // A moment for the last resize from the frame, and the paint after it.
    QDeadlineTimer pause(100);
    while (!pause.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    return up;
}

void Save(QWidget* window, const std::string& folder, const QString& name, const QString& dpi) {
    // What of it is on the screen: a dialog centred on a small main window may start left of it.
    const QRect framed =
        window->frameGeometry().contains(window->geometry()) ? window->frameGeometry() : window->geometry();
    const QRect frame = framed & window->screen()->geometry();
    const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    shot.save(QString::fromStdString(folder) + QStringLiteral("/%1-%2.png").arg(name, dpi));
}

// Every menu title on the bar itself, none behind the extension; the menus they open in the
// desktop's own font, wide enough for their items (each saved as menu-TITLE-DPI.png).
void CheckMenuBar(QWidget* window, const std::string& folder, const QString& dpi) {
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar) {
        Fault(QStringLiteral("no menu bar"));
        return;
    }
    const auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    if (extension && extension->isVisible()) Fault(QStringLiteral("the menu bar shows its extension button"));
    QStringList shown;
    // With the extension button up, the bar hides whatever does not fit left of it.
    QRect room = bar->rect();
    if (extension && extension->isVisible()) room.setRight(extension->x() - 1);
    for (QAction* action : bar->actions()) {
        const QRect place = bar->actionGeometry(action);
        if (place.isEmpty() || !room.contains(place)) {
            Fault(QStringLiteral("menu title \"%1\" is not on the bar (%2 in %3)")
                      .arg(action->text(), Show(place), Show(room)));
        } else {
            shown << action->text();
        }
        QMenu* menu = action->menu();
        if (!menu) continue;
        if (menu->font() != QApplication::font(menu)) {
            Fault(QStringLiteral("menu \"%1\" has the font %2, not the desktop's %3")
                      .arg(action->text(), menu->font().toString(), QApplication::font(menu).toString()));
        }
        menu->popup(bar->mapToGlobal(place.bottomLeft()));
        if (!WaitFor([menu] { return menu->windowHandle() && menu->windowHandle()->isExposed(); }, 5000)) {
            Fault(QStringLiteral("menu \"%1\" does not open").arg(action->text()));
        }
        if (menu->width() < menu->sizeHint().width()) {
            Fault(QStringLiteral("menu \"%1\" is %2 wide for items %3 wide")
                      .arg(action->text())
                      .arg(menu->width())
                      .arg(menu->sizeHint().width()));
        }
        const QPixmap shot = menu->grab();
        shot.save(QString::fromStdString(folder) + QStringLiteral("/menu-%1-%2.png").arg(action->text(), dpi));
        menu->hide();
    }
    std::printf("menu bar %dx%d, font %.1f pt: %s\n", bar->width(), bar->height(), bar->font().pointSizeF(),
                qPrintable(shown.join(QLatin1Char(' '))));
}

// The width the widget's text needs and the width the widget gives it.
std::pair<int, int> TextRoom(QWidget* w) {
    const QFontMetrics metrics = w->fontMetrics();
    QStyle* style = w->style();
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return {metrics.horizontalAdvance(box->text()),
                style->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (button->text().isEmpty()) return {0, 0};
        QStyleOptionButton option;
        option.initFrom(button);
        return {metrics.horizontalAdvance(button->text()),
                style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width()};
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->wordWrap()) return {0, 0};
        return {label->sizeHint().width(), label->width()};
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        return {label.right() + 1, box->width()};
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        int widest = 0;
        for (int i = 0; i < list->count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(list);
        return {widest,
                style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width()};
    }
    return {0, 0};
}

// The height the widget's content needs, against its own.
std::pair<int, int> HeightRoom(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty()) return {0, 0};
        return {label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height(),
                label->height()};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)) {
        return {w->fontMetrics().height(), w->contentsRect().height()};
    }
    return {0, 0};
}

// No control overlaps another (a group box holds its controls inside its frame, under its title),
// none sticks out of the dialog, no text is wider or taller than its control, and check boxes are
// not dwarfed by their text.
void CheckDialog(QDialog* dialog, const QString& name) {
    QList<QWidget*> controls;
    for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow() && w->isVisibleTo(dialog)) controls << w;
    }
    const QString where = name + QStringLiteral(": ");
    for (QWidget* w : controls) {
        if (!dialog->rect().contains(w->geometry())) {
            Fault(where + Name(w) + QStringLiteral(" sticks out of the dialog (") + Show(w->geometry()) +
                  QStringLiteral(")"));
        }
        const auto [text, room] = TextRoom(w);
        if (text > room) Fault(where + Name(w) + QStringLiteral(" text %1 wide in %2").arg(text).arg(room));
        const auto [high, height] = HeightRoom(w);
        if (high > height) Fault(where + Name(w) + QStringLiteral(" text %1 high in %2").arg(high).arg(height));
        if (auto* box = qobject_cast<QCheckBox*>(w)) {
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            if (indicator.height() * 4 < box->fontMetrics().height() * 3) {
                Fault(where + Name(w) +
                      QStringLiteral(" box %1 high beside text %2 high")
                          .arg(indicator.height())
                          .arg(box->fontMetrics().height()));
            }
            if (!box->rect().contains(indicator)) {
                Fault(where + Name(w) +
                      QStringLiteral(" box %1 cut by its control %2").arg(Show(indicator), Show(box->rect())));
            }
        }
        // A smaller print for notices, but not one the eye has to hunt for next to the dialog's text.
        if (!TextOf(w).isEmpty() && w->fontMetrics().height() * 3 < dialog->fontMetrics().height() * 2) {
            Fault(where + Name(w) +
                  QStringLiteral(" text %1 high in a dialog of text %2 high")
                      .arg(w->fontMetrics().height())
                      .arg(dialog->fontMetrics().height()));
        }
    }
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (!a->geometry().intersects(b->geometry())) continue;
            auto* frame = qobject_cast<QGroupBox*>(a) ? a : qobject_cast<QGroupBox*>(b) ? b : nullptr;
            QWidget* inside = frame == a ? b : a;
            if (frame && !qobject_cast<QGroupBox*>(inside) &&
                frame->contentsRect().translated(frame->pos()).contains(inside->geometry())) {
                continue;
            }
            Fault(where + Name(a) + QStringLiteral(" (") + Show(a->geometry()) + QStringLiteral(") overlaps ") +
                  Name(b) + QStringLiteral(" (") + Show(b->geometry()) + QStringLiteral(")"));
        }
    }
    std::printf("%s %dx%d, font %.1f pt, style %s\n", qPrintable(name), dialog->width(), dialog->height(),
                dialog->font().pointSizeF(), qPrintable(dialog->style()->name()));
}

// Opens a dialog by its menu command, checks and saves it once it is on the screen, and closes it.
void Inspect(CBaseTemplateDlg& window, int command, const QString& name, const std::string& folder,
             const QString& dpi) {
    QTimer::singleShot(0, [&, name] {
        QDialog* dialog = nullptr;
        const bool found = WaitFor(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    auto* candidate = qobject_cast<QDialog*>(top);
                    if (candidate && candidate != &window && candidate->isVisible()) dialog = candidate;
                }
                return dialog != nullptr;
            },
            10000);
        if (!found) {
            Fault(name + QStringLiteral(": did not open"));
            return;
        }
        if (!Settled(dialog)) Fault(name + QStringLiteral(": not shown on the screen"));
        Save(dialog, folder, name, dpi);
        CheckDialog(dialog, name);
        dialog->close();
    });
    window.SendCommand(command);
    // A window that is not modal is still open here.
    WaitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<QDialog*>(top) && top != &window && top->isVisible()) return false;
            }
            return true;
        },
        10000);
}

}  // namespace

int main(int argc, char** argv) {
    // Each line as it is written, so that a log cut short by a time-out still tells how far it got.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc != 3) {
        std::fprintf(stderr, "usage: wenzo_density_probe OUTDIR DPI\n");
        return 2;
    }
    const std::string folder = argv[1];
    const QString dpi = QString::fromLatin1(argv[2]);
    // A settings file of its own each run, so that no run starts from what the last one left.
    QTemporaryDir settings;
    if (!settings.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 2;
    }
    CConfig::SetConfigPath(settings.filePath(QStringLiteral("Zolvane.ini")).toStdString());
    SetTickerUrl("http://127.0.0.1:1/tickertext/ticker.txt");
    std::unique_ptr<Platform> platform = CreatePlatform("x11");
    if (!platform) {
        std::fprintf(stderr, "no X server\n");
        return 2;
    }
    SetCurrentPlatform(platform.get());
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    int qtArgc = 1;
    {
        QApplication app(qtArgc, argv);
        CBaseTemplateApp wenzo;
        QTimer::singleShot(0, [&] {
            if (!WaitFor([&] { return wenzo.MainWnd() != nullptr; }, 10000)) {
                Fault(QStringLiteral("no main window"));
                QApplication::exit(1);
                return;
            }
            CBaseTemplateDlg& window = *wenzo.MainWnd();
            if (!Settled(&window)) Fault(QStringLiteral("the main window is not shown"));
            Save(&window, folder, QStringLiteral("main"), dpi);
            CheckMenuBar(&window, folder, dpi);
            Inspect(window, Cmd::kProgramOptions, QStringLiteral("options"), folder, dpi);
            Inspect(window, Cmd::kAbout, QStringLiteral("about"), folder, dpi);
            Inspect(window, Cmd::kBugReport, QStringLiteral("bugreport"), folder, dpi);
            window.close();
        });
        wenzo.InitInstance();
    }
    SetCurrentPlatform(nullptr);
    std::printf("%d faults\n", g_faults);
    std::fflush(nullptr);
    settings.remove();
    std::quick_exit(g_faults == 0 ? 0 : 1);
}
