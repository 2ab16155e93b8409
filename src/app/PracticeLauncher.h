#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// wenzo --practice: runs the practice game's server (wenzo-practice) beside the companion, lets it
// open the game in the default browser, and stops it by its process id when the companion ends.
// The server also ends by itself when its standard input closes, so it never outlives a companion
// that was killed or crashed.
class PracticeLauncher : public QObject {
public:
    explicit PracticeLauncher(QObject* parent = nullptr);
    ~PracticeLauncher() override;
    PracticeLauncher(const PracticeLauncher&) = delete;
    PracticeLauncher& operator=(const PracticeLauncher&) = delete;

    // The server program: beside this one (installed, or a portable copy), else the build's own.
    // Empty when there is none.
    static QString FindServer();
    // Its arguments: any free port, the browser opened, ended with its standard input.
    static QStringList ServerArguments();

    // Starts the server; false (with a line on stderr saying why) when it cannot run. The page's
    // address is printed when the server reports it.
    bool Start(const QString& program = FindServer());
    // Ends the server: SIGTERM by its id, then SIGKILL if it does not end within a few seconds.
    void Stop();

    qint64 ServerId() const;
    // The page's address once the server has printed it.
    QString PageUrl() const { return m_url; }

private:
    void OnOutput();

    QProcess* m_process = nullptr;
    QString m_url;
    QByteArray m_pending;
};
