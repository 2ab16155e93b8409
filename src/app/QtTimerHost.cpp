#include "app/QtTimerHost.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

QtTimerHost::~QtTimerHost() {
    for (auto& [id, timer] : m_timers) {
        timer->stop();
        timer->disconnect();
    }
}

void QtTimerHost::SetTimer(int id, uint32_t ms) {
    std::unique_ptr<QTimer>& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, id] {
            if (m_handler) {
                m_handler(id);
            }
        });
    }
    // start() on a running timer restarts it, as SetTimer on an armed id does.
    timer->start(static_cast<int>(std::min<uint32_t>(ms, 0x7FFFFFFF)));
}

void QtTimerHost::KillTimer(int id) {
    const auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        it->second->stop();
    }
}

bool QtTimerHost::IsArmed(int id) const {
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->isActive();
}

void QtTimerHost::PumpMessages() {
    QCoreApplication::processEvents();
}

bool QtTimerHost::WaitMessages(uint32_t ms) {
    // A nested loop sleeps until an event or the end of the wait, instead of waking every
    // millisecond. It ends early only when the application is quitting.
    QEventLoop loop;
    bool over = false;
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    QObject::connect(&end, &QTimer::timeout, &loop, [&] {
        over = true;
        loop.quit();
    });
    end.start(static_cast<int>(std::min<uint32_t>(ms, 0x7FFFFFFF)));
    loop.exec();
    return over;
}
