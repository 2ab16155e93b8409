/*
 * Builds the bug-report dialog, saves its report as a new UTF-8 file and keeps the native window
 * registered with the platform only while it is shown. The constructor lays out the fields and
 * enables Save only for a summary that is not blank; OnSave calls SaveReport, which assembles
 * ReportText from the origin, the current time, both fields and the system information and writes
 * it under a name new for that second. showEvent registers the window; hideEvent and the
 * destructor both go through Unregister, which clears the handle so a second call does nothing.
 */
#include "support/BugReportWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <string>
#include <utility>

#include "shell/BugReportText.h"

BugReportWindow::BugReportWindow(QString origin, QWidget* owner) : QDialog(owner), m_origin(std::move(origin)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setModal(false);
    // Deleted when closed, so BugReport's QPointer to it becomes null and the next request builds
    // a new window.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* intro = new QLabel(tr("Describe what went wrong. The report is saved as a text file on this computer; "
                                "nothing is sent by itself. Attach the file to a message to the maker's support."),
                             this);
    intro->setWordWrap(true);

    m_summary = new QLineEdit(this);
    m_summary->setPlaceholderText(tr("One line: what went wrong"));
    m_details = new QPlainTextEdit(this);
    m_details->setPlaceholderText(tr("What did you do, what happened, and what did you expect?"));
    m_details->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Computed once here; ReportText asks SystemInformation again when saving, so a screen change
    // in between appears only in the file.
    m_system = new QLabel(SystemInformation(), this);
    m_system->setTextFormat(Qt::PlainText);
    m_system->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_system->setMargin(4);
    m_system->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_save = new QPushButton(tr("Save Report"), this);
    // Starts disabled because the summary starts empty; only the textChanged handler below enables
    // it.
    m_save->setEnabled(false);
    m_save->setDefault(true);
    auto* close = new QPushButton(tr("Close"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(tr("Summary:"), this));
    layout->addWidget(m_summary);
    layout->addWidget(new QLabel(tr("Details:"), this));
    layout->addWidget(m_details, 1);
    layout->addWidget(new QLabel(tr("System information (part of the report):"), this));
    layout->addWidget(m_system);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    // Seventy letters wide in the desktop's font, and as tall as the wrapped texts need then (a window's
    // least height does not follow its text's wrapping by itself), with a few lines for the details.
    m_details->setMinimumHeight(m_details->fontMetrics().lineSpacing() * 5);
    const int width = fontMetrics().averageCharWidth() * 70;
    // totalHeightForWidth asks the layout for the height its word-wrapped labels need at exactly
    // this width.
    resize(width, layout->totalHeightForWidth(width));

    connect(m_summary, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_save->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

BugReportWindow::~BugReportWindow() {
    Unregister();
}

QString BugReportWindow::SystemInformation() {
    Platform& platform = CurrentPlatform();
    const Size screen = platform.ScreenSize();
    return QString::fromStdString(BugReportText::SystemInformation(platform.Name(), std::string("Qt: ") + qVersion(),
                                                                   screen.width, screen.height));
}

QString BugReportWindow::ReportText() const {
    return QString::fromStdString(BugReportText::Text(
        m_origin.toStdString(), QDateTime::currentDateTime().toString(Qt::ISODate).toStdString(),
        m_summary->text().toStdString(), m_details->toPlainText().toStdString(), SystemInformation().toStdString()));
}

QString BugReportWindow::ReportFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/bug-reports");
}

QString BugReportWindow::SaveReport() {
    const QString folder = ReportFolder();
    // mkpath also succeeds when the folder already exists; no writable location or a failed mkpath
    // gives empty, which OnSave reports with the folder.
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    const QString stem = folder + QStringLiteral("/bug-report-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray text = ReportText().toUtf8();
    for (int n = 1; n < 1000; ++n) {
        // Names run bug-report-<stamp>.txt, then -2.txt, -3.txt and so on up to -999.
        const QString path = n == 1 ? stem + QStringLiteral(".txt") : stem + QStringLiteral("-%1.txt").arg(n);
        QFile file(path);
        // NewOnly: an earlier report of the same second is never overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A taken name means another report of the same second, so the next number is tried;
            // any other open failure ends the attempt.
            if (QFile::exists(path)) continue;
            return {};
        }
        // A short or unflushed write removes the partial file rather than leaving a broken report
        // behind.
        if (file.write(text) != text.size() || !file.flush()) {
            file.close();
            file.remove();
            return {};
        }
        return path;
    }
    // Reached only when all 999 names for this second are taken.
    return {};
}

QString BugReportWindow::StatusText() const {
    return m_status->text();
}

void BugReportWindow::OnSave() {
    const QString path = SaveReport();
    if (path.isEmpty()) {
        m_status->setText(tr("The report could not be saved in %1.").arg(QDir::toNativeSeparators(ReportFolder())));
    } else {
        m_status->setText(tr("Saved as %1").arg(QDir::toNativeSeparators(path)));
    }
}

void BugReportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Registers once per showing; hideEvent clears the handle, so a window shown again registers
    // anew.
    if (m_hWindow == 0) {
        m_hWindow = CurrentPlatform().RegisterOwnWindow(static_cast<uintptr_t>(winId()), kClassName, kTitle);
    }
}

// Escape and Close hide the window before it goes; from then on it no longer holds the game back.
void BugReportWindow::hideEvent(QHideEvent* event) {
    Unregister();
    QDialog::hideEvent(event);
}

void BugReportWindow::Unregister() {
    // Zero means not registered, which makes the destructor's call after hideEvent do nothing.
    if (m_hWindow != 0) {
        CurrentPlatform().UnregisterOwnWindow(m_hWindow);
        m_hWindow = 0;
    }
}
