#pragma once

#include <QDialog>
#include <QString>

#include "platform/Platform.h"
#include "screen/WindowDiscovery.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The non-modal "Send Bug Report" window. The platform knows it by its class and title while it is
// shown, so the monitoring cycle can pause meanwhile. The report is saved as a text file
// in the user's data folder (never over an existing file), and the window says where.
class BugReportWindow : public QDialog {
public:
    static constexpr const char* kClassName = kBugReportWindowClass;
    static constexpr const char* kTitle = kBugReportWindowTitle;

    BugReportWindow(QString origin, QWidget* owner);
    ~BugReportWindow() override;

    // The whole report as it is saved.
    QString ReportText() const;
    // Program version, platform, Qt version and screen size.
    static QString SystemInformation();
    // <user data folder>/bug-reports
    static QString ReportFolder();

    // Saves the report under a new name in ReportFolder(); the file's path, or empty on failure.
    QString SaveReport();

    WindowHandle Handle() const { return m_hWindow; }
    QLineEdit* SummaryEdit() const { return m_summary; }
    QPlainTextEdit* DetailsEdit() const { return m_details; }
    QPushButton* SaveButton() const { return m_save; }
    QString StatusText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnSave();
    void Unregister();

    QString m_origin;
    QLineEdit* m_summary;
    QPlainTextEdit* m_details;
    QLabel* m_system;
    QLabel* m_status;
    QPushButton* m_save;
    WindowHandle m_hWindow = 0;
};
