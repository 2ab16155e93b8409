/*
 * Runs the practice server as a child process owned by this object, takes the page address from
 * the first line it prints, and ends it in Stop or in the destructor. Start creates the process
 * and connects its output to OnOutput; Stop deletes it, after which Stop and ServerId see no
 * process and do nothing or return 0.
 */
#include "app/PracticeLauncher.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

#ifndef WENZO_PRACTICE_SERVER
// With no path given by the build, the second candidate is empty and FindServer skips it.
#define WENZO_PRACTICE_SERVER ""
#endif

PracticeLauncher::PracticeLauncher(QObject* parent) : QObject(parent) {}

PracticeLauncher::~PracticeLauncher() {
    Stop();
}

QString PracticeLauncher::FindServer() {
    const QStringList candidates = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/wenzo-practice"),
        QStringLiteral(WENZO_PRACTICE_SERVER),
    };
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        // The first executable file found wins, so a copy beside the program beats the build's
        // own.
        if (!candidate.isEmpty() && info.isFile() && info.isExecutable()) return info.absoluteFilePath();
    }
    return {};
}

QStringList PracticeLauncher::ServerArguments() {
    return {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--open"),
            QStringLiteral("--until-stdin-closes")};
}

bool PracticeLauncher::Start(const QString& program) {
    // A second Start while a process exists reports success without starting another.
    if (m_process) return true;
    if (program.isEmpty()) {
        std::fputs("wenzo: --practice: the practice game's server (wenzo-practice) is not installed beside wenzo\n",
                   stderr);
        return false;
    }
    m_process = new QProcess(this);
    // Its messages (a missing page, a busy port) reach the user's terminal as they are.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &PracticeLauncher::OnOutput);
    m_process->start(program, ServerArguments());
    // On failure the process is deleted, so a later Start may try again.
    if (!m_process->waitForStarted(5000)) {
        std::fprintf(stderr, "wenzo: --practice: cannot start %s: %s\n", qPrintable(program),
                     qPrintable(m_process->errorString()));
        delete m_process;
        m_process = nullptr;
        return false;
    }
    return true;
}

void PracticeLauncher::OnOutput() {
    const QByteArray more = m_process->readAllStandardOutput();
    // Only the first line matters: the page's address.
    if (!m_url.isEmpty()) return;
    // Each chunk adds at most 4096 bytes while no newline has come.
    m_pending += more.left(4096);
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) return;
    m_url = QString::fromUtf8(m_pending.left(end)).trimmed();
    m_pending.clear();
    std::fprintf(stderr, "wenzo: practice game at %s (server process %lld)\n", qPrintable(m_url),
                 static_cast<long long>(m_process->processId()));
    std::fflush(stderr);
}

void PracticeLauncher::Stop() {
    if (!m_process) return;
    // Each wait may take up to 3 seconds, so Stop can block for about six seconds in the worst
    // case.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    delete m_process;
    m_process = nullptr;
}

qint64 PracticeLauncher::ServerId() const {
    return m_process ? m_process->processId() : 0;
}
