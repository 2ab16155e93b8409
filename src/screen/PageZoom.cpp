#include "screen/PageZoom.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "screen/GameScreen.h"
#include "screen/ScaledMarker.h"
#include "screen/WindowDiscovery.h"

namespace {

constexpr int kVkNumpadAdd = 0x6B;
constexpr int kVkNumpadSubtract = 0x6D;
// A browser takes a moment to lay out and draw the page at its new zoom.
constexpr uint32_t kSettleMs = 900;
// Single steps sent after the planned ones without reaching 1:1 before giving up.
constexpr int kMaxCorrections = 6;
constexpr double kScaleTolerance = 0.04;

// Scales a zoom step cancels exactly, and how many steps below 100 % that step is in each family
// of browsers (Chromium: 90, 80, 75, 67, 50; Firefox: 90, 80, 67, 50 in older versions, and
// 90, 80, 70, 60, 50 in ESR 153, where no step cancels 1.5 and 2 takes one correction more).
struct Cancellation {
    double scale;
    int chromiumSteps;
    int firefoxSteps;
};
constexpr Cancellation kCancellations[] = {{1.25, 2, 2}, {1.5, 4, 3}, {2.0, 5, 4}};

enum class Family { Chromium, Firefox, Unknown };

Family BrowserFamily(WindowHandle window) {
    std::string name = CurrentPlatform().WindowClass(window);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"firefox", "mozilla", "navigator", "librewolf", "waterfox"}) {
        if (name.find(word) != std::string::npos) return Family::Firefox;
    }
    for (const char* word : {"chrom", "edge", "brave", "vivaldi", "opera"}) {
        if (name.find(word) != std::string::npos) return Family::Chromium;
    }
    return Family::Unknown;
}

const Cancellation* CancellationFor(double scale) {
    for (const Cancellation& c : kCancellations) {
        if (std::abs(scale - c.scale) <= kScaleTolerance * c.scale) return &c;
    }
    return nullptr;
}

}  // namespace

std::vector<InputRecord> PageZoom::CtrlChord(uint16_t virtualKey, int presses) {
    std::vector<InputRecord> records{InputRecord::Key(VirtualKey::kControl)};
    for (int i = 0; i < presses; ++i) {
        records.push_back(InputRecord::Key(virtualKey));
        records.push_back(InputRecord::Key(virtualKey, InputFlags::kKeyUp));
    }
    records.push_back(InputRecord::Key(VirtualKey::kControl, InputFlags::kKeyUp));
    return records;
}

bool PageZoom::SendToWindow(WindowHandle window, const std::vector<InputRecord>& records) {
    Platform& platform = CurrentPlatform();
    const WindowHandle before = platform.ForegroundWindow();
    const bool borrowed = before != window;
    if (borrowed && (!platform.SetForegroundWindow(window) || platform.ForegroundWindow() != window)) {
        return false;
    }
    // A browser just brought to the front takes a moment to take the keyboard, and one given the
    // keys a moment to act on them before it loses the front again.
    constexpr uint32_t kFocusSettleMs = 150;
    if (borrowed) platform.Sleep(kFocusSettleMs);
    // One event a call, as a user's keyboard delivers them.
    for (const InputRecord& record : records) {
        platform.SendInput({record});
    }
    if (borrowed) platform.Sleep(kFocusSettleMs);
    if (borrowed && before != 0 && platform.IsWindow(before)) {
        platform.SetForegroundWindow(before);
    }
    return true;
}

int PageZoom::NeededZoomPercent() const {
    return m_percent > 0 ? static_cast<int>(std::lround(10000.0 / m_percent)) : 100;
}

void PageZoom::Confirmed() {
    m_state = State::Idle;
    m_scaleBeforeStep = 0.0;
    m_percent = 0;
    m_resetSent = false;
    m_steps = 0;
    m_corrections = 0;
    m_lastDirection = 0;
}

void PageZoom::Forget() {
    Confirmed();
    m_lastSend = 0;
    m_lastHeight = 0;
    m_steady = false;
    m_lastMarker.reset();
}

bool PageZoom::FitDue(uint32_t now) const {
    return m_state == State::Resampling && m_lastMarker && m_steady && now - m_lastSend >= kSettleMs &&
           m_lastMarker->Scale() > 1.0 && m_lastMarker->Scale() <= kMaxResampledScale;
}

void PageZoom::FitRefused(WindowHandle game, uint32_t now) {
    if (m_state != State::Resampling) return;
    // Leave the page as the user had it.
    if (SendToWindow(game, CtrlChord(VirtualKey::kDigit0, 1))) m_lastSend = now;
    m_state = State::Unfixable;
    m_corrections = std::max(m_corrections, 1);
}

void PageZoom::Observe(WindowHandle game, const Bitmap& capture, uint32_t now) {
    const std::optional<ScaledMarker> marker = ScaledMarker::Find(capture);
    m_lastMarker = marker;
    m_steady = false;
    if (!marker) {
        m_percent = 0;
        m_lastHeight = 0;
        if (m_state == State::Setting) m_state = State::Idle;
        return;
    }
    if (marker->IsOneToOne()) {
        // Shown at 1:1: the search of the next cycles confirms it.
        if (m_state == State::Setting || m_state == State::Resampling) m_state = State::Idle;
        m_percent = 0;
        m_lastHeight = 0;
        return;
    }
    // Shown as the desktop scale it most likely is (29 rows for 23 read as 125 %, not 126 %).
    const Cancellation* known = CancellationFor(marker->Scale());
    m_percent = known != nullptr ? static_cast<int>(std::lround(known->scale * 100)) : marker->Percent();
    // A browser may draw a zoom step or two late: act only on a size seen twice in a row.
    const bool steady = marker->height == m_lastHeight;
    m_steady = steady;
    m_lastHeight = marker->height;
    if (m_state == State::Resampling && steady && now - m_lastSend >= kSettleMs &&
        (marker->Scale() < 1.0 || marker->Scale() > kMaxResampledScale)) {
        // The zoom was changed since: start again from the reset.
        m_state = State::Idle;
        m_resetSent = false;
    }
    if (m_state == State::Unfixable || m_state == State::Resampling || !IsBrowserWindow(game)) {
        return;
    }
    m_state = State::Setting;
    if (!steady || now - m_lastSend < kSettleMs) {
        return;
    }
    const auto send = [&](const std::vector<InputRecord>& records) {
        if (!SendToWindow(game, records)) return false;
        m_lastSend = now;
        return true;
    };
    if (!m_resetSent) {
        // First back to 100 %: what is left is the desktop's scale.
        if (send(CtrlChord(VirtualKey::kDigit0, 1))) {
            m_resetSent = true;
            m_steps = 0;
            m_corrections = 0;
            m_lastDirection = 0;
            ZoomResetPending = false;
        }
        return;
    }
    const double scale = marker->Scale();
    if (m_steps == 0) {
        const Cancellation* c = CancellationFor(scale);
        if (c == nullptr) {
            m_state = State::Unfixable;
            return;
        }
        const Family family = BrowserFamily(game);
        // An unknown browser is led step by step by what the marker shows after each one.
        const int steps = family == Family::Chromium ? c->chromiumSteps : family == Family::Firefox ? c->firefoxSteps : 1;
        if (send(CtrlChord(kVkNumpadSubtract, steps))) m_steps = steps;
        return;
    }
    const int direction = scale > 1.0 ? -1 : 1;
    // A step back the other way means two neighbouring steps straddle 1:1 (Firefox's 70 % and 60 %
    // show a 150 % game at 105 % and 90 %): no step meets it. The one just above 1:1 can still be
    // read, through the lattice of its doubled rows and columns.
    if (m_lastDirection != 0 && direction != m_lastDirection) {
        if (direction < 0 && scale <= kMaxResampledScale) {
            m_state = State::Resampling;
            return;
        }
        if (direction > 0 && m_scaleBeforeStep > 1.0 && m_scaleBeforeStep <= kMaxResampledScale) {
            if (send(CtrlChord(kVkNumpadAdd, 1))) m_state = State::Resampling;
            return;
        }
    }
    if (m_corrections >= kMaxCorrections || (m_lastDirection != 0 && direction != m_lastDirection)) {
        // Leave the page as the user had it.
        send(CtrlChord(VirtualKey::kDigit0, 1));
        m_state = State::Unfixable;
        return;
    }
    if (send(CtrlChord(direction < 0 ? kVkNumpadSubtract : kVkNumpadAdd, 1))) {
        ++m_corrections;
        m_lastDirection = direction;
        m_scaleBeforeStep = scale;
    }
}
