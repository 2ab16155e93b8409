#pragma once

#include <QDialog>
#include <QHash>
#include <QRect>
#include <QString>
#include <QUrl>

#include "shell/AboutBoxLogic.h"

// "About Vexlo Wenzo" on Qt: the program's name and rights, and two links (the maker's support page
// under "Contact", the web site under "Website") that show the hand cursor only over their areas.
class CAboutDlg : public QDialog, public AboutBoxLogic {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override = default;

    QWidget* Control(int id) const { return m_controls.value(id, nullptr); }
    // The area of a link (1062 or 1063) in the dialog's coordinates.
    QRect LinkRect(int id) const;
    // The link under a point of the dialog: 1062, 1063 or 0.
    int LinkAt(QPoint pos) const;
    // What a link draws and where it leads.
    static QString LinkText(int id);
    static QUrl LinkTarget(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QHash<int, QWidget*> m_controls;
};
