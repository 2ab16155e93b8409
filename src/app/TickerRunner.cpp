/*
 * Runs one ticker download on a detached thread and hands the records back through a shared
 * Handover, whose mutex-guarded target the destructor clears. Start moves the runner from idle to
 * fetching; OnRecords, queued onto the runner's thread, ends in failed or in running, and only
 * running has a TickerStrip over the placeholder. StartTicker builds the StatusBarTicker and a
 * runner that is a child of the window.
 */
#include "app/TickerRunner.h"

#include <QMetaObject>
#include <QWidget>
#include <thread>
#include <utility>

#include "app/TickerStrip.h"
#include "ticker/TickerDownload.h"

TickerRunner::TickerRunner(QWidget* parent, const QRect& rect, std::shared_ptr<StatusBarTicker> ticker, Fetcher fetch)
    : QObject(parent),
      m_parent(parent),
      m_rect(rect),
      m_ticker(std::move(ticker)),
      m_fetch(std::move(fetch)),
      m_handover(std::make_shared<Handover>()) {
    // Without a fetcher, the ticker's own FetchRecords is used; tests pass another.
    if (!m_fetch) {
        m_fetch = [](StatusBarTicker& t, std::vector<TickerRecord>& records) { return t.FetchRecords(records); };
    }
    m_handover->target = this;
}

TickerRunner::~TickerRunner() {
    // From here on the worker finds no one to hand the records to.
    std::lock_guard lock(m_handover->mutex);
    m_handover->target = nullptr;
}

void TickerRunner::Start() {
    // A runner runs at most once: any state but idle, or no ticker, makes Start do nothing.
    if (m_state != State::idle || !m_ticker) return;
    m_state = State::fetching;
    // Detached: a slow server must not hold up the program's exit. The worker owns shares of the
    // ticker and the hand-over, so nothing it touches goes away under it.
    std::thread([handover = m_handover, ticker = m_ticker, fetch = m_fetch] {
        std::vector<TickerRecord> records;
        const bool ok = fetch(*ticker, records);
        std::lock_guard lock(handover->mutex);
        if (handover->target == nullptr) return;
        TickerRunner* target = handover->target;
        QMetaObject::invokeMethod(
            target, [target, ok, records = std::move(records)]() mutable { target->OnRecords(ok, std::move(records)); },
            Qt::QueuedConnection);
    }).detach();
}

QString TickerRunner::LastError() const {
    // While fetching, the worker may still be setting the ticker's error, so none is read.
    if (m_state == State::fetching || !m_ticker) return {};
    return QString::fromStdString(m_ticker->LastError());
}

void TickerRunner::OnRecords(bool ok, std::vector<TickerRecord> records) {
    // Failed is set first, so every early return leaves the runner failed; only a placed strip
    // makes it running.
    m_state = State::failed;
    if (!ok) return;
    // m_parent is a QPointer, so a window deleted during the download reads as null here.
    if (!m_parent) {
        m_ticker->SetLastError(StatusBarTicker::kNoPlaceholder);
        return;
    }
    if (!m_rect.isValid() || m_rect.isEmpty()) {
        m_ticker->SetLastError(StatusBarTicker::kNoPlaceholderSize);
        return;
    }
    auto* strip = new TickerStrip(m_parent, m_rect, std::move(records), *m_ticker);
    m_strip = strip;
    // The setup runs before Start, so a test's clock and measure already apply to the first build.
    if (m_setup) m_setup(*strip);
    strip->raise();
    strip->Start();
    m_state = State::running;
}

TickerRunner* StartTicker(QWidget* parent, const QRect& rect) {
    if (TickerUrl().empty()) return nullptr;
    auto ticker = std::make_shared<StatusBarTicker>();
    // The handle is the top-level window's native id, not the placeholder's, and 0 without a
    // parent.
    const std::uintptr_t handle = parent ? static_cast<std::uintptr_t>(parent->window()->effectiveWinId()) : 0;
    ticker->Setup(handle, StatusBarTicker::kPlaceholderId, TickerUrl(), StatusBarTicker::DefaultKeywords(),
                  StatusBarTicker::kTextColour, StatusBarTicker::kBackgroundColour);
    auto* runner = new TickerRunner(parent, rect, std::move(ticker));
    runner->Start();
    return runner;
}
