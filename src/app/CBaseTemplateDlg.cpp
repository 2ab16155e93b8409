#include "app/CBaseTemplateDlg.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/AppMenus.h"
#include "app/CAboutDlg.h"
#include "app/MessageIds.h"
#include "app/TickerRunner.h"
#include "app/TickerStrip.h"
#include "app/TrayIcon.h"
#include "platform/Platform.h"
#include "platform/TimerHost.h"
#include "screen/WindowDiscovery.h"
#include "ui/CProgramOptions.h"
#include "settings/ProgramPaths.h"
#include "settings/Settings.h"
#include "ui/StartupSound.h"
#include "support/SupportAddresses.h"
#include "support/SupportLibrary.h"
#include "support/UrlOpener.h"
#include "ticker/TickerDownload.h"
#include "ui/CBitmapBtn.h"
#include "ui/DialogUnits.h"
#include "ui/ResourceImage.h"

namespace {

// Base units of 8-point MS Sans Serif, the font the template was laid out in. No substitute face
// has the same metrics, and a measured one would make the dialog miss its 227 × 328 skin.
const DialogUnits& TemplateUnits() {
    static const DialogUnits units(6, 13);
    return units;
}

struct ButtonPlace {
    int id;
    QRect rect;
};

// Pixel places of the four buttons after start-up.
constexpr ButtonPlace kButtonPlaces[] = {
    {Cmd::kShowHint, QRect(6, 235, 107, 32)},
    {Cmd::kPlayHint, QRect(6, 269, 107, 32)},
    {Cmd::kAutoPlay, QRect(114, 235, 107, 32)},
    {Cmd::kCollapse, QRect(114, 269, 107, 32)},
};

}  // namespace

CBaseTemplateDlg::CBaseTemplateDlg(QWidget* parent)
    : CSkinDialog(kDialogId, kSkinId, parent), m_display(this), m_hIcon(ResourceIcon(kIconId)) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    SetWindowSize(MapDialogSize(kTemplateSize));

    ButtonById(Cmd::kShowHint)->setGeometry(MapDialogRect(kTemplateShowHint));
    ButtonById(Cmd::kAutoPlay)->setGeometry(MapDialogRect(kTemplateAutoPlay));
    ButtonById(Cmd::kPlayHint)->setGeometry(MapDialogRect(kTemplatePlayHint));
    ButtonById(Cmd::kCollapse)->setGeometry(MapDialogRect(kTemplateCollapse));
    ButtonById(Cmd::kShowHint)->setText(QStringLiteral("Show Hint"));
    ButtonById(Cmd::kAutoPlay)->setText(QStringLiteral("AutoPlay"));
    ButtonById(Cmd::kPlayHint)->setText(QStringLiteral("Play Hint"));
    ButtonById(Cmd::kCollapse)->setText(QStringLiteral("Collapse"));

    m_display.setGeometry(MapDialogRect(kTemplateDisplay));
    m_tickerPlace = new QWidget(this);
    m_tickerPlace->setObjectName(QStringLiteral("ticker place"));
    m_tickerPlace->setGeometry(MapDialogRect(kTemplateTickerPlace));
    m_tickerPlace->hide();

    BuildRoutes();
    SetMenuBar(BuildMainMenu(this, [this](int id) { SendCommand(id); }));
}

CBaseTemplateDlg::~CBaseTemplateDlg() {
    if (m_bInitialised) {
        CurrentTimerHost().SetHandler({});
        m_playControl.Stop();
    }
    if (MainWindowHandle != 0 && m_hOwnWindow == MainWindowHandle) {
        CurrentPlatform().UnregisterOwnWindow(MainWindowHandle);
        MainWindowHandle = 0;
    }
}

QRect CBaseTemplateDlg::MapDialogRect(const QRect& du) {
    return TemplateUnits().Place(du);
}

QSize CBaseTemplateDlg::MapDialogSize(const QSize& du) {
    return TemplateUnits().Size(du);
}

void CBaseTemplateDlg::BuildRoutes() {
    m_routes.AddMessage(Msg::kInitDialog, [this](uintptr_t, intptr_t) { return intptr_t{StartUp()}; });
    m_routes.AddMessage(Msg::kSysCommand, [this](uintptr_t w, intptr_t) { return OnSysCommand(w); });
    m_routes.AddMessage(Msg::kPaint, [this](uintptr_t, intptr_t) { return OnPaint(), intptr_t{0}; });
    m_routes.AddMessage(Msg::kQueryDragIcon, [this](uintptr_t, intptr_t) { return OnQueryDragIcon(); });
    m_routes.AddMessage(Msg::kTimer,
                        [this](uintptr_t w, intptr_t) { return OnTimer(static_cast<int>(w)), intptr_t{0}; });
    m_routes.AddMessage(Msg::kClose, [this](uintptr_t, intptr_t) { return OnClose(), intptr_t{0}; });
    m_routes.AddMessage(Msg::kTrayNotify, [this](uintptr_t w, intptr_t l) { return OnTrayNotify(w, l); });

    m_routes.AddCommand(Cmd::kAutoPlay, [this] { OnAutoPlay(); });
    m_routes.AddCommand(Cmd::kShowHint, [this] { OnShowHint(); });
    m_routes.AddCommand(Cmd::kPlayHint, [this] { OnPlayHint(); });
    m_routes.AddCommand(Cmd::kCollapse, [this] { OnCollapse(); });
    m_routes.AddCommand(Cmd::kProgramOptions, [this] { OnProgramOptions(); });
    m_routes.AddCommand(Cmd::kTrayOptions, [this] { OnProgramOptions(); });
    m_routes.AddCommand(Cmd::kRequestFeature, [this] { OnRequestFeature(); });
    m_routes.AddCommand(Cmd::kAbout, [this] { OnAbout(); });
    m_routes.AddCommand(Cmd::kWebsite, [this] { OnWebsite(); });
    m_routes.AddCommand(Cmd::kBugReport, [this] { OnBugReport(); });
    m_routes.AddCommand(Cmd::kKelu, [this] { OnKelu(); });
    m_routes.AddCommand(Cmd::kInstructions, [this] { OnInstructions(); });
    m_routes.AddCommand(Cmd::kTrayRestore, [this] { OnTrayRestore(); });
    m_routes.AddCommand(Cmd::kAppExit, [this] { OnAppExit(); });
}

intptr_t CBaseTemplateDlg::SendMessage(unsigned message, uintptr_t wParam, intptr_t lParam) {
    intptr_t result = 0;
    m_routes.Dispatch(message, wParam, lParam, result);
    return result;
}

void CBaseTemplateDlg::SendCommand(int commandId) {
    SendMessage(Msg::kCommand, static_cast<uintptr_t>(commandId) & 0xFFFF, 0);
}

void CBaseTemplateDlg::BindCommand(QAction* action, int commandId) {
    action->setData(commandId);
    connect(action, &QAction::triggered, this, [this, commandId] { SendCommand(commandId); });
}

void CBaseTemplateDlg::SetMenuBar(QMenuBar* bar) {
    if (m_menuBar && m_menuBar != bar) {
        delete m_menuBar;
    }
    const int oldTop = ClientTop();
    const int top = bar ? bar->sizeHint().height() : 0;
    m_menuBar = bar;
    if (bar) {
        bar->setParent(this);
        bar->setGeometry(0, 0, width(), top);
        bar->show();
    }
    const QPoint shift(0, top - oldTop);
    m_display.move(m_display.pos() + shift);
    m_tickerPlace->move(m_tickerPlace->pos() + shift);
    for (const ButtonPlace& place : kButtonPlaces) {
        ButtonById(place.id)->move(ButtonById(place.id)->pos() + shift);
    }
    SetClientTop(top);
    SetWindowSize(size() + QSize(0, shift.y()));
}

void CBaseTemplateDlg::resizeEvent(QResizeEvent* event) {
    CSkinDialog::resizeEvent(event);
    if (m_menuBar) {
        m_menuBar->resize(width(), m_menuBar->height());
    }
}

// --- start-up ---

bool CBaseTemplateDlg::OnInitDialog() {
    return SendMessage(Msg::kInitDialog) != 0;
}

bool CBaseTemplateDlg::StartUp() {
    CSkinDialog::OnInitDialog();
    Step("skin");

    setWindowIcon(m_hIcon);
    Step("icons");

    m_display.show();
    Step("display");

    m_hBrowseIcon = QIcon(ResourceIcon(kBrowseIconId).pixmap(16, 16));
    m_hTestPlayIcon = QIcon(ResourceIcon(kTestPlayIconId).pixmap(16, 16));
    Step("small icons");

    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Step("seed");

    LoadSettings();
    m_display.SetAlwaysHint(AlwaysHint);
    Step("settings");

    ApplyWindowOrder(true);
    Step("window order");

    PlayStartupSound();
    Step("sound");

    m_playControl.m_bElapsedEnabled = false;
    m_playControl.m_bReady = true;
    Step("ready");

    SetLabelText(2, QStringLiteral("Rounds: 0"), true);
    SetLabelText(3, QStringLiteral("HiScore: 0"), true);
    Step("labels");

    m_hOwnWindow = CurrentPlatform().RegisterOwnWindow(static_cast<uintptr_t>(winId()), kWindowClass, kTitle);
    MainWindowHandle = m_hOwnWindow;
    Step("window handle");
    FillTrayIconData();
    Step("tray record");

    LayOutControls();
    Step("layout");
    AdjustForScreenDensity();
    Step("density");

    for (std::string keyword : StatusBarTicker::DefaultKeywords()) {
        m_tickerKeywords.push_back(std::move(keyword));
    }
    Step("ticker keywords");
    // Holding Ctrl while the program starts switches the news off for the run; without a news
    // address there is nothing to fetch, and no connection is made at all.
    const std::string newsUrl = TickerUrl();
    const auto ctrlDown = [] { return (CurrentPlatform().AsyncKeyState(VirtualKey::kControl) & 0x8000) != 0; };
    if (!newsUrl.empty() && !ctrlDown()) {
        m_ticker->Setup(MainWindowHandle, Ctl::kTickerPlace, newsUrl, m_tickerKeywords,
                        StatusBarTicker::kTextColour, StatusBarTicker::kBackgroundColour);
        Step("ticker set-up");
    }
    if (!newsUrl.empty() && !ctrlDown()) {
        StartTickerThread();
        Step("ticker thread");
    }

    TimerHost& timers = CurrentTimerHost();
    timers.SetHandler([this](int id) { SendMessage(Msg::kTimer, static_cast<uintptr_t>(id), 0); });
    m_bInitialised = true;
    m_playControl.Start();
    Step("timers");
    return true;
}

void CBaseTemplateDlg::ApplyWindowOrder(bool bringToFront) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, AlwaysOnTop);
    if (QWindow* window = windowHandle()) {
        // Changing the flags of a created widget would hide it and make a new native window.
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
    if (AlwaysOnTop && bringToFront) {
        raise();
        activateWindow();
    }
}

void CBaseTemplateDlg::PlayStartupSound() {
    if (::PlayStartupSound()) {
        m_startupSoundPath = ::StartupSoundPath();
    }
}

void CBaseTemplateDlg::LayOutControls() {
    const QRect client = ClientRect();
    const int w = client.width();
    const int h = client.height();
    m_tickerPlace->setGeometry(w - 75, client.top() + h - 17, 71, 14);
    for (const ButtonPlace& place : kButtonPlaces) {
        ButtonById(place.id)->setGeometry(place.rect.translated(client.topLeft()));
        ButtonById(place.id)->update();
    }
}

void CBaseTemplateDlg::AdjustForScreenDensity() {
    const Size density = CurrentPlatform().ScreenDensity();
    const int d = (density.width + density.height) / 2;
    if (d <= 96) {
        return;
    }
    const QSize skin = Skin().size();
    m_display.setGeometry(QRect(8, 11, 220, 180).translated(ClientRect().topLeft()));
    m_display.update();
    const double factor = d > 144 ? 1.39 : d > 120 ? 1.21 : 1.18;
    const QSize outer(static_cast<int>(skin.width() * 1.03), static_cast<int>(skin.height() * factor));
    SetWindowSize(outer - (OuterSize() - size()));
}

void CBaseTemplateDlg::SetWindowSize(QSize size) {
    setFixedSize(size);
}

QSize CBaseTemplateDlg::OuterSize() const {
    return frameGeometry().size();
}

// --- messages ---

void CBaseTemplateDlg::OnCommand(int commandId) {
    SendCommand(commandId);
}

intptr_t CBaseTemplateDlg::OnSysCommand(uintptr_t command) {
    switch (command & 0xFFF0) {
        case SysCmd::kMinimize:
            if (MinimizeToTray) {
                CurrentTimerHost().SetTimer(PlayControl::kTrayTimer, 100);
            }
            if (!isMinimized()) {
                showMinimized();
            }
            break;
        case SysCmd::kRestore:
            showNormal();
            break;
        case SysCmd::kClose:
            SendMessage(Msg::kClose);
            break;
        default:
            break;
    }
    return 0;
}

void CBaseTemplateDlg::paintEvent(QPaintEvent* event) {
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
        m_hIcon.paint(&painter, (width() - icon + 1) / 2, (height() - icon + 1) / 2, icon, icon);
        return;
    }
    CSkinDialog::paintEvent(m_pPaintEvent);
}

intptr_t CBaseTemplateDlg::OnQueryDragIcon() const {
    return static_cast<intptr_t>(m_hIcon.cacheKey());
}

void CBaseTemplateDlg::OnTimer(int id) {
    if (id == PlayControl::kTrayTimer) {
        OnTrayTimer();
    } else if (id > PlayControl::kTrayTimer && id <= PlayControl::kLastTimer) {
        OnPlayTimer(id);
    }
}

void CBaseTemplateDlg::keyPressEvent(QKeyEvent* event) {
    // Enter presses the default button, Show Hint; Escape ends the dialog as QDialog does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (ButtonById(Cmd::kShowHint)->isEnabled()) {
            SendCommand(Cmd::kShowHint);
        }
        return;
    }
    CSkinDialog::keyPressEvent(event);
}

void CBaseTemplateDlg::closeEvent(QCloseEvent* event) {
    SendMessage(Msg::kClose);
    event->accept();
}

void CBaseTemplateDlg::OnClose() {
    RemoveTrayIcon();
    reject();
}

void CBaseTemplateDlg::changeEvent(QEvent* event) {
    CSkinDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (isMinimized() && !(change->oldState() & Qt::WindowMinimized)) {
            SendMessage(Msg::kSysCommand, SysCmd::kMinimize, 0);
        }
    }
}

intptr_t CBaseTemplateDlg::OnTrayNotify(uintptr_t wParam, intptr_t lParam) {
    return m_tray ? m_tray->Notify(wParam, static_cast<uintptr_t>(lParam)) : 0;
}

// --- commands ---

void CBaseTemplateDlg::OnAutoPlay() { m_playControl.OnAutoPlay(); }
void CBaseTemplateDlg::OnShowHint() { m_playControl.OnShowHint(); }
void CBaseTemplateDlg::OnPlayHint() { m_playControl.OnPlayHint(); }

void CBaseTemplateDlg::OnCollapse() {
    m_nCollapseOffset = kCollapseOffset;
    const int shift = m_bExpanded ? -kCollapseOffset : kCollapseOffset;
    m_display.setVisible(!m_bExpanded);
    for (const ButtonPlace& place : kButtonPlaces) {
        CBitmapBtn* button = ButtonById(place.id);
        button->move(button->pos() + QPoint(0, shift));
        button->update();
    }
    SetWindowSize(QSize(width(), height() + shift));
    CBitmapBtn* showHint = ButtonById(Cmd::kShowHint);
    CBitmapBtn* collapse = ButtonById(Cmd::kCollapse);
    if (m_bExpanded) {
        showHint->setEnabled(false);
        collapse->setText(QStringLiteral("Expand"));
        m_bExpanded = false;
    } else {
        // The STOP face is up exactly while auto-play runs.
        showHint->setEnabled(!m_bAutoPlayFace);
        collapse->setText(QStringLiteral("Collapse"));
        m_bExpanded = true;
    }
    SetCollapseButton(m_bExpanded);
    update();
}

void CBaseTemplateDlg::OnProgramOptions() {
    if (RunOptionsDialog()) {
        LoadSettings();
        m_display.SetAlwaysHint(AlwaysHint);
        ApplyWindowOrder(false);
    }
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

void CBaseTemplateDlg::OnAppExit() {
    SendMessage(Msg::kClose);
}

// --- work of other modules ---

void CBaseTemplateDlg::OnPlayTimer(int id) { m_playControl.OnTimer(id); }

void CBaseTemplateDlg::OnTrayTimer() {
    CurrentTimerHost().KillTimer(PlayControl::kTrayTimer);
    if (m_tray) {
        m_tray->MinimizeToTray();
    }
}

bool CBaseTemplateDlg::RunOptionsDialog() {
    CProgramOptions options(this);
    return options.exec() == QDialog::Accepted;
}

void CBaseTemplateDlg::FillTrayIconData() {
    TrayIconData data;
    data.owner = this;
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
    (new TickerRunner(this, TickerPlace().geometry(), m_ticker))->Start();
}

// --- MainDialogView ---

bool CBaseTemplateDlg::SetLabelText(int slot, const std::string& text, bool invalidate) {
    if (m_bTraceStatus && slot == 0 && LabelText(0).toStdString() != text) {
        std::fprintf(stderr, "wenzo: status: %s\n", text.c_str());
        std::fflush(stderr);
    }
    return CSkinDialog::SetLabelText(slot, QString::fromStdString(text), invalidate);
}

void CBaseTemplateDlg::SetAutoPlayButton(bool on) {
    m_bAutoPlayFace = on;
    CSkinDialog::SetAutoPlayButton(on);
}

namespace {
bool SamePixels(const Bitmap& a, const Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.BitsPerPixel() == b.BitsPerPixel() &&
           std::equal(a.Data(), a.Data() + static_cast<size_t>(a.Width()) * a.Height(), b.Data());
}

QImage ToImage(const Bitmap& bitmap) {
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            row[x] = 0xFF000000u | bitmap.ColourAt(x, y);
        }
    }
    return image;
}
}  // namespace

void CBaseTemplateDlg::DisplaySetBoard(const std::string& snapshotText) {
    // The display draws the game screen's pictures; hand over the ones that are new.
    m_display.SetPlayfieldRect(PlayfieldRect.x1, PlayfieldRect.y1, PlayfieldRect.x2, PlayfieldRect.y2);
    if (m_screen.BoardPictureCount() != m_nShownBoardPicture && m_screen.BoardPicture()) {
        m_nShownBoardPicture = m_screen.BoardPictureCount();
        // Most reads of a board in play find it as it was; only a changed one is converted and drawn.
        const Bitmap& picture = *m_screen.BoardPicture();
        if (!SamePixels(picture, m_shownBoardPixels)) {
            m_shownBoardPixels = picture;
            m_display.SetBoardPicture(ToImage(picture));
        }
    }
    for (size_t i = 0; i < MarkerPictures.size(); ++i) {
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
    return button->isVisible() && button->rect().contains(button->mapFromGlobal(logical));
}
