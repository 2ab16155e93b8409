#pragma once

#include <cstdint>
#include <vector>

#include <optional>

#include "platform/Bitmap.h"
#include "platform/Platform.h"
#include "screen/ScaledMarker.h"

// Brings a browser's page zoom to the value that shows the game at 1:1. The game's offsets are
// fixed pixel distances, so a page drawn at 125 % by the desktop's scale is read wrongly or not at
// all; the browsers' zoom steps of 80 %, 67 % and 50 % cancel 125 %, 150 % and 200 % exactly.
// User-interface thread only; one instance for the run, owned by GameScreen.
class PageZoom {
public:
    enum class State {
        Idle,       // nothing seen at a scale other than 1:1
        Setting,    // the game is seen scaled and zoom steps are being sent
        Unfixable,  // seen scaled by a factor no zoom step cancels
        // No step cancels the scale, but one shows the game a little above 1:1: the page is left
        // at it and the game is read through a lattice fitted to the picture (LatticeView).
        Resampling,
    };

    // The largest scale (by the marker, which is a row or so off) a zoom step may leave for
    // reading through a fitted lattice; below 1:1 rows are dropped and nothing reads exactly.
    static constexpr double kMaxResampledScale = 1.10;

    // After a cycle whose 1:1 search failed: looks for the game at any scale in the window's
    // capture and sends the next zoom keys when one is due. Keys go to browsers only.
    void Observe(WindowHandle game, const Bitmap& capture, uint32_t now);
    // The game was confirmed at 1:1: a later change of scale starts again from the zoom reset.
    void Confirmed();
    // A different game window: everything starts afresh.
    void Forget();

    State CurrentState() const { return m_state; }
    // The scale the game was last seen at, in per cent; 0 when it was not seen scaled.
    int ScaledPercent() const { return m_percent; }
    // The page zoom, in per cent, that would show the game at 1:1 (for the user to set).
    int NeededZoomPercent() const;
    // The zoom steps were tried and none showed the game at 1:1 (a browser whose steps do not
    // cancel this scale exactly).
    bool StepsFailed() const { return m_state == State::Unfixable && m_corrections > 0; }

    // In Resampling: the page has settled at the step and a lattice may be fitted to the capture
    // last observed, where the marker was (LastMarker).
    bool FitDue(uint32_t now) const;
    const std::optional<ScaledMarker>& LastMarker() const { return m_lastMarker; }
    // The lattice could not be fitted: the page goes back to 100 % and the scale counts as one no
    // zoom step fixes.
    void FitRefused(WindowHandle game, uint32_t now);

    // Sends key records to a window that must be in front for them: brings it to the front first
    // when it is not, and gives the front back to the window that had it. False when the window
    // could not be brought to the front (nothing is sent then).
    static bool SendToWindow(WindowHandle window, const std::vector<InputRecord>& records);
    // Ctrl held around presses of one key.
    static std::vector<InputRecord> CtrlChord(uint16_t virtualKey, int presses);

private:
    State m_state = State::Idle;
    int m_percent = 0;
    bool m_resetSent = false;
    int m_steps = 0;          // planned zoom-out steps sent since the reset
    int m_corrections = 0;    // single steps sent after them, either way
    int m_lastDirection = 0;  // of the last of them: -1 out, 1 in
    uint32_t m_lastSend = 0;
    int m_lastHeight = 0;  // the marker's height at the previous look
    double m_scaleBeforeStep = 0.0;  // the scale seen before the last single step
    bool m_steady = false;           // the marker's size was the same at the last two looks
    std::optional<ScaledMarker> m_lastMarker;
};
