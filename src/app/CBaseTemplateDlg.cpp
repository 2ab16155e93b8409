/*
 * Connects the shell's main-window logic to Qt. Each view call the shell makes, such as placing,
 * showing or enabling a control, resizing, painting, playing a sound or handling the tray, becomes
 * a widget call. Each Qt event goes back into the shell as a message through SendMessage or
 * SendCommand. The shell keeps control rectangles in client coordinates, with the menu bar's
 * height held as ClientTop; this class adds or removes that offset, and SetMenuBar moves the
 * controls and resizes the window whenever the height changes. The display gets the game screen's
 * pictures only when they are new, converted to opaque 32-bit images. Paints go through a message,
 * with the live event held in m_pPaintEvent while it runs.
 */
#include "app/CBaseTemplateDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "app/AppMenus.h"
#include "app/CAboutDlg.h"
#include "app/TickerRunner.h"
#include "app/TickerStrip.h"
#include "app/TrayIcon.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/MainWindowLayout.h"
#include "shell/MessageIds.h"
#include "support/SupportAddresses.h"
#include "support/SupportLibrary.h"
#include "support/UrlOpener.h"
#include "ui/CBitmapBtn.h"
#include "ui/CProgramOptions.h"
#include "ui/DialogFontUnits.h"
#include "ui/ResourceImage.h"
#include "ui/StartupSound.h"

using namespace MainWindowLayout;

CBaseTemplateDlg::CBaseTemplateDlg(QWidget* parent)
    : CSkinDialog(kDialogId, kSkinId, parent), m_display(this), m_hIcon(ResourceIcon(kIconId)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const Size client = TemplateClientSize();
    SetWindowSize(QSize(client.width, client.height));

    m_tickerPlace = new QWidget(this);
    m_tickerPlace->setObjectName(QStringLiteral("ticker place"));
    m_tickerPlace->hide();
    for (const TemplateControl& control : kTemplateControls) {
        QWidget* widget = ControlById(control.id);
        widget->setGeometry(ToQRect(TemplatePlace(control.id)));
        // Only bitmap buttons take the template's text; other controls ignore it.
        if (auto* button = dynamic_cast<CBitmapBtn*>(widget)) button->setText(QString::fromLatin1(control.text));
    }

    // A menu command follows the same SendCommand path as a button or the tray.
    SetMenuBar(BuildMainMenu(this, [this](int id) { SendCommand(id); }));
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    ShutDown();
}

QWidget* CBaseTemplateDlg::ControlById(int id) const {
    // The const_cast lets a const lookup hand out the member display as a mutable widget.
    if (id == Ctl::kDisplay) return const_cast<WenzoDisplay*>(&m_display);
    if (id == Ctl::kTickerPlace) return m_tickerPlace;
    return ButtonById(id);
}

void CBaseTemplateDlg::BindCommand(QAction* action, int commandId) {
    // The id stored as data is what FindCommand matches on.
    action->setData(commandId);
    connect(action, &QAction::triggered, this, [this, commandId] { SendCommand(commandId); });
}

void CBaseTemplateDlg::SetMenuBar(QMenuBar* bar) {
    // The old bar is deleted only when a different one replaces it; passing the current bar again
    // just refits it and lays it out again.
    if (m_menuBar && m_menuBar != bar) {
        delete m_menuBar;
    }
    // oldTop is read before SetClientTop, so the shift is the new height minus the old. With a 0
    // top and a 22-pixel bar, every control moves down 22 pixels and the window grows by 22.
    const int oldTop = ClientTop();
    if (bar) {
        if (bar->parentWidget() != this) bar->setParent(this);
        // The window is never wider than the skin, whatever the screen's density.
        m_menuFitWidth = std::min(width(), Skin().width());
        FitMenuTitles(bar, m_menuFitWidth);
    }
    // With no bar the top becomes 0, and the controls move back up by the old height.
    const int top = bar ? bar->sizeHint().height() : 0;
    m_menuBar = bar;
    if (bar) {
        bar->setGeometry(0, 0, width(), top);
        bar->show();
    }
    const QPoint shift(0, top - oldTop);
    m_display.move(m_display.pos() + shift);
    m_tickerPlace->move(m_tickerPlace->pos() + shift);
    // Besides the display and the ticker place, only the buttons listed in kButtonPlaces are
    // moved.
    for (const ControlPlace& place : kButtonPlaces) {
        ButtonById(place.id)->move(ButtonById(place.id)->pos() + shift);
    }
    SetClientTop(top);
    SetWindowSize(size() + QSize(0, shift.y()));
}

void CBaseTemplateDlg::resizeEvent(QResizeEvent* event) {
    CSkinDialog::resizeEvent(event);
    if (m_menuBar) {
        // The bar keeps the window's full width while keeping its own height.
        m_menuBar->resize(width(), m_menuBar->height());
        // A window manager's wide frame may leave the window narrower than the skin: the titles are
        // fitted again, and the skin moves with the bar's height, once this resize is over.
        if (std::min(width(), Skin().width()) != m_menuFitWidth) {
            QTimer::singleShot(0, this, [this] {
                // The condition is checked again when the timer fires, because a later resize may
                // already have restored the width or removed the bar.
                if (m_menuBar && std::min(width(), Skin().width()) != m_menuFitWidth) SetMenuBar(m_menuBar);
            });
        }
    }
}

// --- start-up ---

bool CBaseTemplateDlg::OnInitDialog() {
    // Any nonzero answer to the message counts as success.
    return SendMessage(Msg::kInitDialog) != 0;
}

void CBaseTemplateDlg::SetWindowIcons() {
    setWindowIcon(m_hIcon);
}

void CBaseTemplateDlg::AttachDisplay() {
    m_display.show();
}

void CBaseTemplateDlg::LoadSmallIcons() {
    // Both small icons are rendered at 16 by 16 pixels.
    m_hBrowseIcon = QIcon(ResourceIcon(kBrowseIconId).pixmap(16, 16));
    m_hTestPlayIcon = QIcon(ResourceIcon(kTestPlayIconId).pixmap(16, 16));
}

void CBaseTemplateDlg::DisplaySetAlwaysHint(bool on) {
    m_display.SetAlwaysHint(on);
}

void CBaseTemplateDlg::SetWindowOrder(bool topmost, bool bringToFront) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    if (QWindow* window = windowHandle()) {
        // Changing the flags of a created widget would hide it and make a new native window.
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
    if (bringToFront) {
        raise();
        activateWindow();
    }
}

bool CBaseTemplateDlg::PlaySoundFile(const std::string& path) {
    return PlaySound(path);
}

uintptr_t CBaseTemplateDlg::NativeWindowId() {
    // In Qt, winId creates the native window if the widget does not have one yet.
    return static_cast<uintptr_t>(winId());
}

Size CBaseTemplateDlg::ClientSize() const {
    const QRect client = ClientRect();
    return {client.width(), client.height()};
}

Rect CBaseTemplateDlg::ControlRect(int id) const {
    // The shell's rectangles do not include the menu bar: a control at widget y 40 with a 22-pixel
    // bar is reported at y 18, and PlaceControl adds the 22 back.
    const QRect rect = ControlById(id)->geometry().translated(0, -ClientTop());
    return RectAt(rect.x(), rect.y(), rect.width(), rect.height());
}

void CBaseTemplateDlg::PlaceControl(int id, const Rect& rect, bool repaint) {
    QWidget* control = ControlById(id);
    control->setGeometry(ToQRect(rect).translated(0, ClientTop()));
    if (repaint) {
        control->update();
    }
}

void CBaseTemplateDlg::ShowControl(int id, bool show) {
    ControlById(id)->setVisible(show);
}

void CBaseTemplateDlg::EnableControl(int id, bool enable) {
    ControlById(id)->setEnabled(enable);
}

void CBaseTemplateDlg::SetControlText(int id, const std::string& text) {
    // Setting text on any control that is not a bitmap button does nothing.
    if (auto* button = dynamic_cast<CBitmapBtn*>(ControlById(id))) {
        button->setText(QString::fromStdString(text));
    }
}

void CBaseTemplateDlg::SetWindowSize(QSize size) {
    // A fixed size keeps the user from resizing the window.
    setFixedSize(size);
}

Size CBaseTemplateDlg::OuterSize() const {
    const QSize outer = frameGeometry().size();
    return {outer.width(), outer.height()};
}

void CBaseTemplateDlg::SetOuterSize(Size outer) {
    // Qt sizes the window without its frame (none yet before the window manager has framed it).
    const Size now = OuterSize();
    // The frame is the outer size minus the widget size. Asking for 500 by 400 while the outer
    // size is 510 by 430 around a 500 by 400 widget gives a 10 by 30 frame, so the widget becomes
    // 490 by 370 before the skin bound.
    const QSize wanted = QSize(outer.width, outer.height) - (QSize(now.width, now.height) - size());
    // The density step's sizes make room for a Windows frame and menu at that density, whatever
    // frame this desktop draws; more than the skin would show as a dark band, with the text slots
    // (placed from the bottom right) off their bars. The skin is as far as the window goes.
    SetWindowSize(wanted.boundedTo(QSize(Skin().width(), ClientTop() + Skin().height())));
}

double CBaseTemplateDlg::DevicePixelRatio() const {
    return devicePixelRatioF();
}

void CBaseTemplateDlg::RepaintWindow() {
    update();
}

void CBaseTemplateDlg::EndMainDialog() {
    reject();
}

// --- messages ---

void CBaseTemplateDlg::OnCommand(int commandId) {
    SendCommand(commandId);
}

intptr_t CBaseTemplateDlg::DefaultSysCommand(uintptr_t command) {
    // The low four bits are masked off before comparing with the system command values.
    switch (command & 0xFFF0) {
        case SysCmd::kMinimize:
            if (!isMinimized()) {
                // When changeEvent reports a minimize, the window is already minimized, so nothing
                // is done a second time.
                showMinimized();
            }
            break;
        case SysCmd::kRestore:
            showNormal();
            break;
        case SysCmd::kClose:
            // Close goes through the same kClose message as closeEvent.
            SendMessage(Msg::kClose);
            break;
        default:
            break;
    }
    return 0;
}

void CBaseTemplateDlg::paintEvent(QPaintEvent* event) {
    // The event is valid only while the message is being handled; OnPaint treats null as a request
    // from outside a paint.
    m_pPaintEvent = event;
    SendMessage(Msg::kPaint);
    m_pPaintEvent = nullptr;
}

void CBaseTemplateDlg::OnPaint() {
    if (m_pPaintEvent == nullptr) {
        // Asked for outside a paint: a paint is all it can ask for.
        update();
        return;
    }
    if (isMinimized()) {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const int icon = 32;
        // The 32-pixel icon is centred, with an odd remainder rounded up: a width of 101 gives x =
        // (101 - 32 + 1) / 2 = 35.
        m_hIcon.paint(&painter, (width() - icon + 1) / 2, (height() - icon + 1) / 2, icon, icon);
        return;
    }
    CSkinDialog::paintEvent(m_pPaintEvent);
}

intptr_t CBaseTemplateDlg::OnQueryDragIcon() const {
    // The icon's cache key stands in for a drag-icon handle.
    return static_cast<intptr_t>(m_hIcon.cacheKey());
}

void CBaseTemplateDlg::keyPressEvent(QKeyEvent* event) {
    // Enter presses the default button, Show Hint; Escape ends the dialog as QDialog does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // While Show Hint is disabled, Enter is swallowed and the base class never sees it.
        if (ButtonById(Cmd::kShowHint)->isEnabled()) {
            SendCommand(Cmd::kShowHint);
        }
        return;
    }
    CSkinDialog::keyPressEvent(event);
}

void CBaseTemplateDlg::closeEvent(QCloseEvent* event) {
    // The close is accepted whatever the shell did with kClose.
    SendMessage(Msg::kClose);
    event->accept();
}

void CBaseTemplateDlg::changeEvent(QEvent* event) {
    CSkinDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // The message is sent only on the change into the minimized state, not on later state
        // changes while minimized.
        if (isMinimized() && !(change->oldState() & Qt::WindowMinimized)) {
            SendMessage(Msg::kSysCommand, SysCmd::kMinimize, 0);
        }
    }
}

intptr_t CBaseTemplateDlg::OnTrayNotify(uintptr_t wParam, intptr_t lParam) {
    // Without a tray icon the notification is answered with 0.
    return m_tray ? m_tray->Notify(wParam, static_cast<uintptr_t>(lParam)) : 0;
}

// --- commands ---

bool CBaseTemplateDlg::RunOptionsDialog() {
    CProgramOptions options(this);
    return options.exec() == QDialog::Accepted;
}

void CBaseTemplateDlg::OnRequestFeature() {
    RequestAFeature();
}
void CBaseTemplateDlg::OnAbout() {
    CAboutDlg(this).exec();
}
void CBaseTemplateDlg::OnWebsite() {
    Forum();
}
void CBaseTemplateDlg::OnBugReport() {
    // The "hlpmenu" tag goes to the bug report as given.
    BugReport("hlpmenu", this);
}
void CBaseTemplateDlg::OnKelu() {
    OpenUrl(GameUrl());
}
void CBaseTemplateDlg::OnInstructions() {
    HelpFile();
}
void CBaseTemplateDlg::OnTrayRestore() {
    if (m_tray) {
        m_tray->Restore();
    }
}

// --- the tray and the news ---

void CBaseTemplateDlg::HideIntoTray() {
    if (m_tray) {
        m_tray->MinimizeToTray();
    }
}

void CBaseTemplateDlg::FillTrayIconData() {
    TrayIconData data;
    data.owner = this;
    // Any previous tray icon is deleted before the new one is made.
    delete m_tray;
    m_tray = new TrayIcon(
        data, [this](int id) { SendCommand(id); }, this);
}

void CBaseTemplateDlg::RemoveTrayIcon() {
    if (m_tray) {
        m_tray->Remove();
    }
}

void CBaseTemplateDlg::StartTickerThread() {
    (new TickerRunner(this, TickerPlace().geometry(), SharedTicker()))->Start();
}

// --- MainDialogView ---

void CBaseTemplateDlg::SetTraceStatus(bool on) {
    if (!on) {
        // An empty callback turns tracing off.
        SetStatusTrace({});
        return;
    }
    SetStatusTrace([](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    });
}

bool CBaseTemplateDlg::SetLabelText(int slot, const std::string& text, bool invalidate) {
    // The text is traced before it is set, whatever the set returns.
    TraceLabel(slot, text);
    return CSkinDialog::SetLabelText(slot, QString::fromStdString(text), invalidate);
}

void CBaseTemplateDlg::SetAutoPlayButton(bool on) {
    CSkinDialog::SetAutoPlayButton(on);
}

namespace {
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    // Bitmaps that differ in size or depth are never compared element by element.
    return a.Width() == b.Width() && a.Height() == b.Height() && a.BitsPerPixel() == b.BitsPerPixel() &&
           std::equal(a.Data(), a.Data() + static_cast<size_t>(a.Width()) * a.Height(), b.Data());
}

QImage ToImage(const Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            // The top byte is forced on, so every pixel is opaque.
            row[x] = 0xFF000000u | bitmap.ColourAt(x, y);
        }
    }
    return image;
}
}  // namespace

void CBaseTemplateDlg::DisplaySetBoard(const std::string& snapshotText) {
    // The display draws the game screen's pictures; hand over the ones that are new.
    m_display.SetPlayfieldRect(PlayfieldRect.x1, PlayfieldRect.y1, PlayfieldRect.x2, PlayfieldRect.y2);
    // A null picture leaves the count unrecorded, so the next call tries again.
    if (Screen().BoardPictureCount() != m_nShownBoardPicture && Screen().BoardPicture()) {
        m_nShownBoardPicture = Screen().BoardPictureCount();
        // Most reads of a board in play find it as it was; only a changed one is converted and drawn.
        const Bitmap& picture = *Screen().BoardPicture();
        if (!SamePixels(picture, m_shownBoardPixels)) {
            // The copy is kept to compare against the next picture.
            m_shownBoardPixels = picture;
            m_display.SetBoardPicture(ToImage(picture));
        }
    }
    for (size_t i = 0; i < MarkerPictures.size(); ++i) {
        // Each marker picture is handed over once, the first time it is non-null, and is never
        // sent again afterwards.
        if (!m_shownMarkerPictures[i] && MarkerPictures[i]) {
            m_shownMarkerPictures[i] = true;
            m_display.SetMarkerPicture(static_cast<int>(i), ToImage(*MarkerPictures[i]));
        }
    }
    m_display.SetBoard(snapshotText);
}

void CBaseTemplateDlg::DisplaySetHint(const std::vector<int32_t>& actionList) {
    m_display.SetHint(actionList);
}

bool CBaseTemplateDlg::IsOverAutoPlayButton(Point screen) {
    const CBitmapBtn* button = ButtonById(Cmd::kAutoPlay);
    // Screen points are device pixels; Qt places widgets in device-independent ones.
    const QPoint logical = (QPointF(screen.x, screen.y) / devicePixelRatioF()).toPoint();
    // A hidden button never counts as under the pointer.
    return button->isVisible() && button->rect().contains(button->mapFromGlobal(logical));
}
