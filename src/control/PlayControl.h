#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control/AutoPlayWatch.h"
#include "control/MainDialogView.h"
#include "platform/Platform.h"

class Engine;
class GameScreen;

// The play control of the main window: the monitoring cycle, the Show Hint, Play Hint and AutoPlay
// commands, the auto-play timers and the round statistics. The main window owns one, forwards its
// timer messages (103-112) and the three play commands to it, and shows what it asks through
// MainDialogView. Everything runs on the user-interface thread; the timers go through
// CurrentTimerHost() and the clock is the platform's, so tests run it on virtual time.
class PlayControl {
public:
    enum TimerId : int {
        kTrayTimer = 103,
        kMonitorTimer = 104,
        kAutoPlayTimer = 105,
        kPlayTimeTimer = 106,
        kElapsedTimer = 107,
        kElapsedEnableTimer = 108,
        kForegroundTimer = 109,
        kShowHintWaitTimer = 110,
        kPlayShotWaitTimer = 112,
        kFirstTimer = kTrayTimer,
        kLastTimer = kPlayShotWaitTimer,
    };

    PlayControl(MainDialogView& view, GameScreen& screen, Engine& engine);
    PlayControl(const PlayControl&) = delete;
    PlayControl& operator=(const PlayControl&) = delete;
    ~PlayControl() = default;

    // Timer 103 hides the window into the tray; the main window does that.
    void SetTrayTimerHook(std::function<void()> hook) { m_trayHook = std::move(hook); }
    // Other readers of the round's numbers on the round-over screen (tokens earned, score) than the
    // game screen's glyph readers, for tests; a negative value counts as 0.
    void SetCounterReaders(std::function<int32_t()> readTokens, std::function<int32_t()> readScore);
    // Why the desktop shows the program no window at all (screen sharing refused, say): the status
    // line says it instead of "Game Not Found". Empty: nothing in the way.
    void SetBlindReason(std::string reason) { m_blindReason = std::move(reason); }

    // Arms the monitoring timer (104, 500 ms) and the one-shot enabling of the elapsed time (108,
    // 60 s): the main window's start-up.
    void Start();
    // Kills every timer of the play control (103 to 112): the main window's end.
    void Stop();

    void OnTimer(int id);
    void MonitorStep();
    void OnShowHint();
    void OnPlayHint();
    void OnAutoPlay();
    void StartPlayTimeTimer();
    void AutoPlayStep();
    void UpdateCounters(const std::string& text);

    int32_t Rounds() const { return m_rounds; }
    int32_t HighScore() const { return m_highScore; }
    int32_t Tokens() const { return m_tokens; }

    // No action in progress: Show Hint, Play Hint and the next auto-play step act only while set.
    bool m_bReady = true;
    // Set by timer 108, one minute after start-up; until then the elapsed play time is not shown.
    bool m_bElapsedEnabled = false;
    // Platform tick count when auto-play was last switched on.
    uint32_t m_autoPlayStart = 0;

    // "%H:%M:%S" of an elapsed time, hours wrapping after 24.
    static std::string ElapsedText(uint32_t elapsedMs);
    // Duration of the play-time limit for a PlayTime index 0..5; 0 otherwise.
    static uint32_t PlayTimeDuration(int playTime);

    // Status texts beyond the monitoring ones: the game's parts do not all show in its window;
    // auto-play has read nothing new for a while, and why.
    static constexpr const char* kDoesNotFitText = "Doesn't fit: scroll/enlarge";
    static constexpr const char* kWaitingBehindText = "Waiting: game behind";
    static constexpr const char* kWaitingHeldText = "Waiting: mouse held";
    static constexpr const char* kWaitingNothingText = "Waiting: nothing to play";
    static constexpr const char* kWaitingNoAnswerText = "Waiting: no answer";
    // The status line for a game drawn at percent of its size: being zoomed to 1:1; left at a step
    // a little above 1:1 while the lattice to read it through is fitted; no zoom step brings it
    // there; the page zoom it would take.
    static std::string ZoomingText(int percent);
    static std::string FittingText(int percent);
    static std::string NoZoomFitsText(int percent);
    static std::string ZoomNeededText(int percent, int zoomPercent);

private:
    // The status line while the game area is not known: searching, or the scale the game is seen
    // at and what is being done about it.
    std::string SearchingText() const;
    void OnAutoPlayTick();
    void OnPlayTimeOver();
    void OnElapsedTick();
    void OnForegroundTick();
    void OnShowHintWait();
    void OnPlayShotWait();
    void AppendStatsLine(int32_t score, int32_t earned);
    const char* StatusText() const;
    // What a shot is computed on: the screen's markers and the pieces on the board (not the
    // launcher, which changes as soon as the shot leaves).
    struct ShotPicture {
        std::string text;
        std::vector<int32_t> pieces;
        bool operator==(const ShotPicture&) const = default;
    };
    static ShotPicture PictureOf(const std::string& text);
    // Notes that the shot computed on m_stepPicture has been played.
    void ShotPlayed();

    MainDialogView& m_view;
    GameScreen& m_screen;
    Engine& m_engine;
    std::function<void()> m_trayHook;
    std::string m_blindReason;
    std::function<int32_t()> m_readTokens;
    std::function<int32_t()> m_readScore;

    bool m_roundEndArmed = true;
    int32_t m_rounds = 0;
    int32_t m_highScore = 0;
    int32_t m_tokens = 0;

    Point m_lastPointer;
    uint32_t m_holdStart = 0;
    bool m_holdStartSet = false;
    bool m_foregroundWait = false;
    AutoPlayWatch m_watch;

    // The picture the running step read, and the one the last shot was computed on: the next shot
    // waits until the capture shows the last one's effect, as frames may reach us late.
    ShotPicture m_stepPicture;
    ShotPicture m_shotPicture;
    bool m_shotPending = false;
    uint32_t m_shotTime = 0;
};
