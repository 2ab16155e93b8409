#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "ticker/StatusBarTicker.h"
#include "ticker/TickerRecord.h"

class QWidget;
class TickerStrip;

// One run of the news ticker: the download and parsing on a worker thread that never touches a
// widget, then a queued hand-over of the records to the user-interface thread, which puts the strip
// over the placeholder. A runner deleted before the hand-over simply never receives it.
class TickerRunner : public QObject {
public:
    enum class State { idle, fetching, running, ended, failed };

    // Fills the records from the ticker's file; false (with the ticker's last error) when there is
    // nothing to show. Runs on the worker thread.
    using Fetcher = std::function<bool(StatusBarTicker& ticker, std::vector<TickerRecord>& records)>;
    // Called on the new strip before it starts (tests give it a clock and a measure).
    using StripSetup = std::function<void(TickerStrip& strip)>;

    TickerRunner(QWidget* parent, const QRect& rect, std::shared_ptr<StatusBarTicker> ticker, Fetcher fetch = {});
    ~TickerRunner() override;

    // Starts the worker thread once.
    void Start();

    State GetState() const { return m_state == State::running && !m_strip ? State::ended : m_state; }
    // The ticker's last failure; empty while the worker still owns the ticker.
    QString LastError() const;
    TickerStrip* Strip() const { return m_strip; }
    void SetStripSetup(StripSetup setup) { m_setup = std::move(setup); }

private:
    struct Handover {
        std::mutex mutex;
        TickerRunner* target = nullptr;
    };

    void OnRecords(bool ok, std::vector<TickerRecord> records);

    QPointer<QWidget> m_parent;
    QRect m_rect;
    std::shared_ptr<StatusBarTicker> m_ticker;
    Fetcher m_fetch;
    StripSetup m_setup;
    std::shared_ptr<Handover> m_handover;
    QPointer<TickerStrip> m_strip;
    State m_state = State::idle;
};

// Sets up the program's ticker (this window, placeholder 1010, the news file's address, the four
// keywords, white on red) and starts its run. rect is the placeholder's place in the parent's
// client coordinates. The runner is a child of parent. The caller skips this while Ctrl is held.
// Nothing (and no runner) when no news address is configured.
TickerRunner* StartTicker(QWidget* parent, const QRect& rect);
