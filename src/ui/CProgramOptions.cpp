/*
 * Builds the options dialog's controls at dialog-unit places and keeps those with ids in
 * m_controls, through which every ProgramOptionsLogic view call finds its control. The constructor
 * creates the controls with Add, wires their signals to the logic's handlers and then runs
 * OnInitDialog, which sets up the slider and button icons before handing over to StartOptions.
 * Choosing a file and playing a sound go through replaceable function objects, a file dialog and
 * PlaySound by default. OK reaches accept, which closes the dialog only when SaveSettings
 * succeeds.
 */
#include "ui/CProgramOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <utility>

#include "settings/ProgramPaths.h"
#include "ui/DialogFontUnits.h"
#include "ui/ResourceImage.h"
#include "ui/StartupSound.h"

namespace {

// An empty or relative current path opens the dialog in the program's folder; an absolute one is
// passed as it stands.
QString DefaultChooser(QWidget* parent, const QString& current) {
    QString start = current;
    if (start.isEmpty() || QFileInfo(start).isRelative()) {
        start = QString::fromStdString(GetProgramFolder());
    }
    return QFileDialog::getOpenFileName(parent, QObject::tr("Choose a sound file"), start,
                                        QObject::tr("WAV sound files (*.wav);;All files (*)"));
}

}  // namespace

// The chooser and player set here can be replaced later through SetFileChooser and SetSoundPlayer.
CProgramOptions::CProgramOptions(QWidget* parent)
    : QDialog(parent), m_chooser(DefaultChooser), m_player([](const std::string& path) { PlaySound(path); }) {
    // Caption and modal frame, no system menu: the dialog closes by its buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString::fromLatin1(kTitle));
    setFont(DialogFontUnits::DialogFont());
    // Dialog units follow the dialog font just set, so the font must be set before any size or
    // place is converted.
    const DialogFontUnits du(font());
    setFixedSize(du.Size(214, 151));
    // Captions sit on the frame line, as the layout's dialog units expect; styles that put the
    // caption above the frame would run the frame through the first row of controls.
    setStyleSheet(
        QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 3px; margin-top: 0.5em; }"
                       "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                       " left: 6px; padding: 0 2px; }"));

    // Controls added with id 0 are placed but not stored, so Control cannot find them.
    Add(0, new QGroupBox(QStringLiteral("General"), this), 7, 7, 83, 43);
    Add(IDC_ON_TOP, new QCheckBox(QStringLiteral("Always on top"), this), 13, 16, 66, 10);
    Add(IDC_HINT, new QCheckBox(QStringLiteral("Always hint"), this), 13, 27, 66, 10);
    Add(IDC_TRAY, new QCheckBox(QStringLiteral("Minimize to tray"), this), 13, 38, 71, 8);
    Add(0, new QGroupBox(QStringLiteral("Auto play"), this), 93, 7, 112, 43);
    Add(IDC_PLAY_AGAIN, new QCheckBox(QStringLiteral("Always play again"), this), 99, 18, 79, 10);
    Add(0, new QLabel(QStringLiteral("Play Time"), this), 100, 33, 33, 10);
    auto* list = Add(IDC_PLAY_TIME, new QComboBox(this), 139, 31, 57, 12);
    // The list holds exactly the kPlayTimeItems entries, in order; ListSelection and
    // SelectListItem use indexes into it.
    for (const char* item : kPlayTimeItems) list->addItem(QString::fromLatin1(item));
    list->setMaxVisibleItems(7);
    Add(0, new QGroupBox(QStringLiteral("Sound"), this), 7, 52, 198, 39);
    Add(IDC_SOUND, new QCheckBox(QStringLiteral("Play sound on startup"), this), 18, 61, 88, 10);
    Add(IDC_SOUND_FILE, new QLineEdit(this), 17, 74, 138, 12);
    auto* test = Add(IDC_TEST_SOUND, new QPushButton(this), 162, 74, 15, 13);
    auto* browse = Add(IDC_BROWSE, new QPushButton(this), 182, 74, 15, 13);
    test->setToolTip(tr("Play the sound"));
    browse->setToolTip(tr("Choose a sound file"));
    // The group box has an id so that SetSpeedLabel can change its title.
    Add(IDC_SPEED_LABEL, new QGroupBox(QStringLiteral("Play Speed"), this), 7, 95, 198, 28);
    Add(0, new QLabel(QStringLiteral("fast"), this), 21, 108, 14, 8);
    auto* slider = Add(IDC_SPEED, new QSlider(Qt::Horizontal, this), 37, 104, 140, 14);
    Add(0, new QLabel(QStringLiteral("slow"), this), 177, 108, 14, 8);
    auto* ok = Add(IDOK_BUTTON, new QPushButton(QStringLiteral("OK"), this), 23, 129, 50, 14);
    auto* defaults = Add(IDC_DEFAULT, new QPushButton(QStringLiteral("Default"), this), 83, 129, 50, 14);
    auto* cancel = Add(IDCANCEL_BUTTON, new QPushButton(QStringLiteral("Cancel"), this), 143, 129, 50, 14);
    // As the default button, OK is also pressed by Enter.
    ok->setDefault(true);

    // clicked and activated fire only on the user's action, not on setChecked or setCurrentIndex,
    // so the rules do not run while the logic fills the controls.
    connect(ControlAs<QCheckBox>(IDC_SOUND), &QCheckBox::clicked, this, [this] { OnSoundEnabling(); });
    connect(ControlAs<QCheckBox>(IDC_PLAY_AGAIN), &QCheckBox::clicked, this, [this] { OnPlayAgainRule(); });
    connect(list, &QComboBox::activated, this, [this] { OnPlayTimeRule(); });
    // valueChanged also fires on setValue, so SetSliderPosition updates the speed title as well.
    connect(slider, &QSlider::valueChanged, this, [this] { UpdateSpeedLabel(); });
    connect(test, &QPushButton::clicked, this, [this] { OnTestSound(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(defaults, &QPushButton::clicked, this, [this] { OnDefaults(); });
    // accept is virtual, so this reaches the override that saves first.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after the connections, so values set during start-up already reach the connected
    // handlers.
    OnInitDialog();
}

// Converts the dialog-unit rectangle to pixels and then enlarges it wherever this font and style
// need more room; controls with a nonzero id become reachable through Control.
template <class T>
T* CProgramOptions::Add(int id, T* control, int x, int y, int width, int height) {
    const DialogFontUnits du(font());
    QRect rect = du.Rect(x, y, width, height);
    // A caption a little wider than its cell in this font still shows whole.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        rect.setWidth(std::max(rect.width(), label->sizeHint().width()));
    }
    if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control)) {
        rect.setHeight(std::max(rect.height(), control->sizeHint().height()));
    }
    // A check box's square and a caption's letters grow with the screen's density a little faster
    // than the dialog units' rows: such a control keeps its middle and takes the height its square
    // and its line need (not its size hint, whose margins would run into the next row).
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QLabel*>(control)) {
        int need = control->sizeHint().height();
        if (qobject_cast<QCheckBox*>(control)) {
            QStyleOptionButton option;
            option.initFrom(control);
            // A check box needs the larger of its text line and its indicator square.
            need = std::max(control->fontMetrics().height(),
                            control->style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, control));
        }
        const int grow = need - rect.height();
        // The extra height is split around the middle: a 16-pixel row that needs 21 grows by 5,
        // with its top moving up 2 and its bottom moving down 3.
        if (grow > 0) rect.adjust(0, -grow / 2, 0, grow - grow / 2);
    }
    control->setGeometry(rect);
    // A repeated id replaces the earlier control in the map.
    if (id != 0) m_controls.insert(id, control);
    return control;
}

void CProgramOptions::OnInitDialog() {
    auto* slider = ControlAs<QSlider>(IDC_SPEED);
    slider->setRange(kSpeedMin, kSpeedMax);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBothSides);
    // A page step of 1 makes a click in the track move one position, like the arrow keys.
    slider->setPageStep(1);

    // The style's size for a button's icon, which follows the screen's density. The art is 16
    // pixels, which an icon never grows from by itself: whole multiples keep its pixels sharp.
    for (const auto& [id, art] : {std::pair{IDC_BROWSE, 134}, std::pair{IDC_TEST_SOUND, 133}}) {
        // Both buttons were added with these ids in the constructor, so the lookups find them.
        auto* button = ControlAs<QPushButton>(id);
        QStyleOptionButton option;
        option.initFrom(button);
        const int size = button->style()->pixelMetric(QStyle::PM_ButtonIconSize, &option, button);
        const QPixmap small = ResourceIcon(art).pixmap(16, 16);
        // With a style size of 32, 32 % 16 == 0 and each pixel is simply doubled; at 24 it is
        // smoothed; at 16 or less, or when the art is missing, the picture is used unscaled.
        button->setIcon(
            small.isNull() || size <= small.width()
                ? QIcon(small)
                : QIcon(small.scaled(size, size, Qt::KeepAspectRatio,
                                     size % small.width() == 0 ? Qt::FastTransformation : Qt::SmoothTransformation)));
        // The icon size follows the style even when the picture stays at 16.
        button->setIconSize(QSize(size, size));
    }
    // The logic's own start-up runs last, once every control exists and is set up.
    StartOptions();
}

// save reads the box into state as 1 or 0; otherwise any nonzero state checks the box.
void CProgramOptions::ExchangeCheck(int id, int& state, bool save) {
    auto* box = ControlAs<QCheckBox>(id);
    if (save) {
        state = box->isChecked() ? 1 : 0;
    } else {
        box->setChecked(state != 0);
    }
}

// Text crosses between the edit and the logic as UTF-8 through toStdString and fromStdString.
void CProgramOptions::ExchangeText(int id, std::string& text, bool save) {
    auto* edit = ControlAs<QLineEdit>(id);
    if (save) {
        text = edit->text().toStdString();
    } else {
        edit->setText(QString::fromStdString(text));
    }
}

int CProgramOptions::SliderPosition() const {
    return ControlAs<QSlider>(IDC_SPEED)->value();
}

void CProgramOptions::SetSliderPosition(int position) {
    ControlAs<QSlider>(IDC_SPEED)->setValue(position);
}

// -1 when no item is selected.
int CProgramOptions::ListSelection() const {
    return ControlAs<QComboBox>(IDC_PLAY_TIME)->currentIndex();
}

// An index of -1 leaves the list with nothing selected.
void CProgramOptions::SelectListItem(int index) {
    ControlAs<QComboBox>(IDC_PLAY_TIME)->setCurrentIndex(index);
}

void CProgramOptions::EnableOptionControl(int id, bool enable) {
    Control(id)->setEnabled(enable);
}

void CProgramOptions::SetSpeedLabel(const std::string& text) {
    ControlAs<QGroupBox>(IDC_SPEED_LABEL)->setTitle(QString::fromStdString(text));
}

// No chooser, or a cancelled choice, gives an empty string; otherwise a relative result is made
// absolute and written with the platform's separators.
std::string CProgramOptions::ChooseSoundFile(const std::string& current) {
    if (!m_chooser) return {};
    const QString chosen = m_chooser(this, QString::fromStdString(current));
    if (chosen.isEmpty()) return {};
    return QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()).toStdString();
}

// Without a player, nothing is played.
void CProgramOptions::PlayOptionsSound(const std::string& path) {
    if (m_player) m_player(path);
}

// OK and Enter both end here; the dialog closes only after SaveSettings has returned true.
void CProgramOptions::accept() {
    if (!SaveSettings()) return;
    QDialog::accept();
}

// The message is window-modal through open() rather than run with exec, so this returns at once;
// the box deletes itself on closing and can be found by its object name.
void CProgramOptions::ReportSaveFailure(const std::string& settingsPath) {
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                tr("The settings could not be saved to\n%1\n\n"
                                   "Check that the folder exists and may be written to, then press OK again, "
                                   "or press Cancel to close without saving.")
                                    .arg(QDir::toNativeSeparators(QString::fromStdString(settingsPath))),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("saveFailure"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
