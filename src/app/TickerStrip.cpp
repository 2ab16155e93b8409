/*
 * Draws the news strip as a child widget driven by two QBasicTimers. The scroll timer asks
 * TickerScroll for the next frame and cuts the visible characters out of the current text; the
 * rebuild timer makes the text again from the records, the rebuild counter and the clock through
 * the strip's own copy of the StatusBarTicker. Ending stops both timers and deletes the widget
 * later.
 */
#include "app/TickerStrip.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimerEvent>
#include <utility>

namespace {

// 0x00BBGGRR as the ticker keeps its colours.
QColor FromColorRef(std::uint32_t colour) {
    // The low byte is red: 0x000000FF becomes (255, 0, 0).
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

TickerStrip::TickerStrip(QWidget* parent, const QRect& rect, std::vector<TickerRecord> records,
                         const StatusBarTicker& ticker)
    : QWidget(parent),
      m_records(std::move(records)),
      m_ticker(ticker),
      m_crText(FromColorRef(ticker.m_crText)),
      m_crBackground(FromColorRef(ticker.m_crBackground)),
      m_clock([] { return std::time(nullptr); }) {
    QFont stripFont = font();
    // The text size follows the strip: a 20-pixel strip gets 17-pixel text, and never less than 8.
    stripFont.setPixelSize(std::max(8, rect.height() - 3));
    setFont(stripFont);
    m_fit = [this](const QString& text, int width) {
        // Character by character, as the extent of each prefix is measured on Windows.
        const QFontMetrics metrics(font());
        // Counts characters while their summed advance stays within the width: with 6-pixel
        // characters and a width of 20, three fit (18) and the fourth would reach 24.
        int extent = 0;
        int count = 0;
        for (const QChar c : text) {
            extent += metrics.horizontalAdvance(c);
            if (extent > width) break;
            ++count;
        }
        return count;
    };
    setGeometry(rect);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

QString TickerStrip::Build(int counter) const {
    std::string out;
    m_ticker.BuildTickerText(m_records, counter, out, m_clock());
    return QString::fromStdString(out);
}

void TickerStrip::Start() {
    m_nCounter = 0;
    m_scroll.Reset();
    m_text = Build(0);
    // An empty first text leaves the strip hidden, but both timers still start, so the first
    // rebuild can still end it.
    if (!m_text.isEmpty()) {
        show();
        ScrollStep();
    }
    m_scrollTimer.start(kScrollMs, this);
    m_rebuildTimer.start(kRebuildMs, this);
}

void TickerStrip::ScrollStep() {
    // While hidden or ended the scroll position does not advance.
    if (isHidden() || m_bEnded) return;
    const QString text = m_text;
    const int fits = m_fit(text, width());
    m_shownText = text;
    m_shownFrame = m_scroll.Step(static_cast<int>(text.size()), fits);
    // Only what shows is cut out (the characters that fit and the one cut by the edge), so a long
    // text costs what a short one does.
    m_visible = text.mid(m_shownFrame.start, fits + 1);
    if (m_shownFrame.wrap) {
        m_visible += QString::fromLatin1(TickerScroll::kSeparator);
        // Near the end the frame wraps: the separator and the start of the text follow the tail,
        // and the result is cut back to fits + 1 characters. With fits 10 and a start 5 characters
        // before the end, those 5 plus the separator plus the text's start make 11.
        m_visible += QStringView(text).left(fits + 1);
        m_visible.truncate(fits + 1);
    }
    update();
}

QString TickerStrip::Shown() const {
    QString tail = m_shownText.mid(m_shownFrame.start);
    if (m_shownFrame.wrap) tail += QString::fromLatin1(TickerScroll::kSeparator) + m_shownText;
    return tail;
}

void TickerStrip::Rebuild() {
    if (m_bEnded) return;
    // The counter is used before it grows, so the first rebuild uses 0, as Start did.
    m_text = Build(m_nCounter);
    if (m_text.isEmpty()) End();
    m_nCounter += 1;
}

void TickerStrip::End() {
    m_bEnded = true;
    m_scrollTimer.stop();
    m_rebuildTimer.stop();
    hide();
    // Deleting later lets the current timer event return first; TickerRunner's QPointer then reads
    // null and reports the run as ended.
    deleteLater();
}

void TickerStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole rectangle is filled each time, which the opaque-paint attribute set in the
    // constructor relies on.
    painter.fillRect(rect(), m_crBackground);
    painter.setPen(m_crText);
    painter.setClipRect(rect());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_visible);
}

void TickerStrip::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_scrollTimer.timerId()) {
        ScrollStep();
    } else if (event->timerId() == m_rebuildTimer.timerId()) {
        Rebuild();
    } else {
        // Timers other than the two strip timers go to the base class.
        QWidget::timerEvent(event);
    }
}
