#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>
#include <ctime>
#include <functional>
#include <vector>

#include "shell/TickerScroll.h"
#include "ticker/StatusBarTicker.h"
#include "ticker/TickerRecord.h"

// The news strip over the main window's placeholder 1010: white text on red that moves one
// character to the left every 150 ms and is rebuilt from the records every second. It stays hidden
// when the first build has nothing to show and deletes itself at the first empty rebuild.
class TickerStrip : public QWidget {
public:
    static constexpr int kScrollMs = 150;    // timer 1
    static constexpr int kRebuildMs = 1000;  // timer 2

    using Clock = std::function<std::time_t()>;
    // How many leading characters of the text fit into the width.
    using FitMeasure = std::function<int(const QString& text, int width)>;

    TickerStrip(QWidget* parent, const QRect& rect, std::vector<TickerRecord> records, const StatusBarTicker& ticker);
    ~TickerStrip() override = default;

    // The first build (rebuild counter 0), shown only when it has text; then both timers.
    void Start();
    // Timer 1: the next picture of the scroll, then a repaint. Nothing while the strip is hidden.
    void ScrollStep();
    // Timer 2: the text rebuilt with the rebuild counter, which then grows by one. The first empty
    // text ends the strip.
    void Rebuild();

    const QString& Text() const { return m_text; }
    // What the last scroll step put on the strip: the text from the scroll position on (followed by
    // " ... " and the text again near its end).
    QString Shown() const;
    // The part of it that is laid out and drawn: the characters that fit and the one cut by the
    // edge, however long the text is.
    const QString& Visible() const { return m_visible; }
    int ScrollPosition() const { return m_scroll.Position(); }
    int RebuildCounter() const { return m_nCounter; }
    bool IsEnded() const { return m_bEnded; }
    bool TimersRunning() const { return m_scrollTimer.isActive() && m_rebuildTimer.isActive(); }

    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetFitMeasure(FitMeasure measure) { m_fit = std::move(measure); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QString Build(int counter) const;
    void End();

    std::vector<TickerRecord> m_records;
    StatusBarTicker m_ticker;
    QColor m_crText;
    QColor m_crBackground;
    QString m_text;
    QString m_shownText;               // m_text at the last scroll step
    TickerScroll::Frame m_shownFrame;  // and the part of it shown then
    QString m_visible;
    int m_nCounter = 0;
    TickerScroll m_scroll;
    bool m_bEnded = false;
    QBasicTimer m_scrollTimer;
    QBasicTimer m_rebuildTimer;
    Clock m_clock;
    FitMeasure m_fit;
};
