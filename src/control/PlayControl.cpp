/*
 * Drives the play loop from timers. OnTimer dispatches each timer id. The monitor timer reads the
 * screen every 500 ms while auto-play is off. The auto-play timer runs AutoPlayStep, which asks
 * the engine for a shot; a search still running is polled every 20 ms until its result can be
 * played or shown. m_bReady blocks new steps while a search or a play is outstanding. The shot
 * picture holds the next shot back until the screen shows the last one's effect. UpdateCounters
 * counts each round-over screen once and appends a line to the stats log.
 */
#include "control/PlayControl.h"

#include <chrono>
#include <cstdio>

#include "control/StatsLogPath.h"
#include "engine/BoardState.h"
#include "engine/Engine.h"
#include "engine/Geometry.h"
#include "engine/SnapshotText.h"
#include "engine/SolverRun.h"
#include "platform/TimerHost.h"
#include "screen/GameScreen.h"
#include "screen/PlayFlags.h"
#include "screen/WindowDiscovery.h"
#include "settings/Settings.h"

namespace {

constexpr int kStatusSlot = 0;
constexpr int kElapsedSlot = 1;
constexpr int kRoundsSlot = 2;
constexpr int kHighScoreSlot = 3;
constexpr int kTokensSlot = 4;

// All timer periods are in milliseconds of the platform tick count.
constexpr uint32_t kMonitorMs = 500;
constexpr uint32_t kAutoPlayFirstMs = 500;
constexpr uint32_t kElapsedMs = 1000;
constexpr uint32_t kElapsedEnableMs = 60000;
constexpr uint32_t kForegroundMs = 500;
constexpr uint32_t kForegroundGraceMs = 3000;
constexpr uint32_t kSolverPollMs = 20;
// How long the next shot waits for the capture to show the last shot's effect before playing on:
// a slow desktop's frames arrive up to a second late and its game clock may run slow.
constexpr uint32_t kShotEffectWaitMs = 3000;
constexpr uint32_t kHoldStopMs = 3000;
// Pointer movement of more than 15 pixels while the button is held restarts the hold-to-stop
// timing.
constexpr float kHoldRadius = 15.0f;
// When AutoPlay starts (not for Play Hint), the pointer is moved up 25 pixels.
constexpr int kPointerLift = 25;

bool Thinking() {
    return Solver().Thinking.load(std::memory_order_acquire);
}

uint32_t Now() {
    return CurrentPlatform().TickCount();
}

// The auto-play step period: the play speed setting multiplied by the pause unit.
uint32_t TickPeriod() {
    return static_cast<uint32_t>(PlaySpeed) * kPauseUnitMs;
}

std::string Format(const char* format, int32_t value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<int>(value));
    return buffer;
}

// From the calendar of <chrono>, which is the same everywhere (no gmtime_r on Windows).
std::string IsoTimeNow() {
    using namespace std::chrono;
    // Builds a UTC timestamp: floor to days gives midnight, and the remainder is the time of day,
    // printed as YYYY-MM-DDThh:mm:ssZ.
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

}  // namespace

PlayControl::PlayControl(MainDialogView& view, GameScreen& screen, Engine& engine)
    : m_view(view), m_screen(screen), m_engine(engine) {}

void PlayControl::SetCounterReaders(std::function<int32_t()> readTokens, std::function<int32_t()> readScore) {
    m_readTokens = std::move(readTokens);
    m_readScore = std::move(readScore);
}

// The elapsed-time label stays unchanged until the one-shot enable timer fires 60 s after Start.
void PlayControl::Start() {
    CurrentTimerHost().SetTimer(kMonitorTimer, kMonitorMs);
    CurrentTimerHost().SetTimer(kElapsedEnableTimer, kElapsedEnableMs);
}

void PlayControl::Stop() {
    // Kills every id from kFirstTimer to kLastTimer, so each timer id must lie in that range.
    for (int id = kFirstTimer; id <= kLastTimer; ++id) {
        CurrentTimerHost().KillTimer(id);
    }
}

// Example: 3,725,000 ms is 3725 s and prints as 01:02:05. Hours wrap at 24, so 25 hours shows 01.
std::string PlayControl::ElapsedText(uint32_t elapsedMs) {
    const uint32_t seconds = elapsedMs / 1000;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
    return buffer;
}

// Play-time settings 0 to 5 map to 1, 2, 4, 8, 16 and 24 hours. Any other value gives 0, which
// StartPlayTimeTimer takes as "set no timer".
uint32_t PlayControl::PlayTimeDuration(int playTime) {
    constexpr uint32_t kHourMs = 3600000;
    switch (playTime) {
        case 0:
            return kHourMs;
        case 1:
            return 2 * kHourMs;
        case 2:
            return 4 * kHourMs;
        case 3:
            return 8 * kHourMs;
        case 4:
            return 16 * kHourMs;
        case 5:
            return 24 * kHourMs;
        default:
            return 0;
    }
}

void PlayControl::OnTimer(int id) {
    TimerHost& timers = CurrentTimerHost();
    switch (id) {
        case kTrayTimer:
            if (m_trayHook) {
                m_trayHook();
            }
            break;
        case kMonitorTimer:
            // The timer is killed first and re-armed at the end, so a slow step never overlaps the
            // next one and the next starts 500 ms after this one finishes.
            timers.KillTimer(kMonitorTimer);
            // No screen reading while the user writes a bug report.
            if (CurrentPlatform().FindWindow(kBugReportWindowClass, kBugReportWindowTitle) == 0) {
                // The game area is searched for only while the screen is not ready. A failed
                // search shows why: no game window, or the zoom state while searching.
                if (m_screen.IsReady() || m_screen.LocateGameArea()) {
                    MonitorStep();
                } else if (!m_screen.HasGameWindow()) {
                    m_view.SetLabelText(kStatusSlot, m_blindReason.empty() ? "Game Not Found" : m_blindReason, true);
                } else if (!m_screen.IsReady()) {
                    m_view.SetLabelText(kStatusSlot, SearchingText(), true);
                }
            }
            timers.SetTimer(kMonitorTimer, kMonitorMs);
            break;
        case kAutoPlayTimer:
            OnAutoPlayTick();
            break;
        case kPlayTimeTimer:
            OnPlayTimeOver();
            break;
        case kElapsedTimer:
            OnElapsedTick();
            break;
        case kElapsedEnableTimer:
            timers.KillTimer(kElapsedEnableTimer);
            m_bElapsedEnabled = true;
            break;
        case kForegroundTimer:
            OnForegroundTick();
            break;
        case kShowHintWaitTimer:
            OnShowHintWait();
            break;
        case kPlayShotWaitTimer:
            OnPlayShotWait();
            break;
        default:
            break;
    }
}

// A percent of 0 gives the plain searching text, whose lower-case first letter marks a pending
// zoom reset. Otherwise the checks run in order: zooming in progress, no zoom step fits,
// resampling, and finally the zoom the user should set.
std::string PlayControl::SearchingText() const {
    const PageZoom& zoom = m_screen.Zoom();
    const int percent = zoom.ScaledPercent();
    if (percent == 0) {
        return ZoomResetPending ? "searching for game area" : "Searching for game area";
    }
    if (zoom.CurrentState() == PageZoom::State::Setting) {
        return ZoomingText(percent);
    }
    if (zoom.StepsFailed()) {
        return NoZoomFitsText(percent);
    }
    if (zoom.CurrentState() == PageZoom::State::Resampling) {
        return FittingText(percent);
    }
    return ZoomNeededText(percent, zoom.NeededZoomPercent());
}

// Short: the status line shows about 22 characters.
std::string PlayControl::ZoomingText(int percent) {
    return "Game " + std::to_string(percent) + " %: zooming";
}

std::string PlayControl::FittingText(int percent) {
    return "Game " + std::to_string(percent) + " %: fitting";
}

std::string PlayControl::NoZoomFitsText(int percent) {
    return "Game " + std::to_string(percent) + " %: can't fix";
}

std::string PlayControl::ZoomNeededText(int percent, int zoomPercent) {
    return "Game " + std::to_string(percent) + " %: set " + std::to_string(zoomPercent) + " %";
}

void PlayControl::MonitorStep() {
    // While auto-play runs, AutoPlayStep reads the screen itself, so here only the status line is
    // refreshed.
    if (!AutoPlayOn) {
        const std::string text = m_screen.BuildSnapshot();
        UpdateCounters(text);
        m_view.DisplaySetBoard(text);
        if (AlwaysHint) {
            m_view.DisplaySetHint(m_engine.RequestShot(text));
        }
    }
    m_view.SetLabelText(kStatusSlot, StatusText(), true);
}

const char* PlayControl::StatusText() const {
    // The order matters: a search running and an area that does not fit take priority. Only after
    // kQuietMs without progress does the text change to say why auto-play waits: button held, game
    // behind other windows, nothing to play, or no answer.
    if (Thinking()) {
        return "Thinking...";
    }
    // Saying "Playing..." or "Monitoring game..." would hide why nothing happens.
    if (!m_screen.AreaFitsWindow()) {
        return kDoesNotFitText;
    }
    if (!AutoPlayOn) {
        return "Monitoring game...";
    }
    if (!m_watch.Quiet(Now())) {
        return "Playing...";
    }
    if (IsPrimaryButtonDown()) {
        return kWaitingHeldText;
    }
    if (!m_screen.IsGameForeground()) {
        return kWaitingBehindText;
    }
    return m_watch.HadNothingToPlay() ? kWaitingNothingText : kWaitingNoAnswerText;
}

void PlayControl::OnShowHint() {
    // Ignored during auto-play and while a search or play is still outstanding.
    if (!m_screen.IsReady() || AutoPlayOn || !m_bReady) {
        return;
    }
    const std::string text = m_screen.BuildSnapshot();
    m_view.DisplaySetBoard(text);
    UpdateCounters(text);
    const std::vector<int32_t> list = m_engine.RequestShot(text);
    // While the solver still thinks, the 20 ms wait timer shows the hint once the result is in;
    // otherwise the returned list is shown now.
    if (Thinking()) {
        CurrentTimerHost().SetTimer(kShowHintWaitTimer, kSolverPollMs);
    } else {
        m_view.DisplaySetHint(list);
    }
}

void PlayControl::OnPlayHint() {
    if (!m_screen.IsReady() || AutoPlayOn || !m_bReady) {
        return;
    }
    // SingleShot makes this an auto-play run that AutoPlayStep or OnPlayShotWait switches off
    // after its first non-empty play.
    SingleShot = true;
    OnAutoPlay();
}

void PlayControl::OnAutoPlay() {
    Platform& platform = CurrentPlatform();
    TimerHost& timers = CurrentTimerHost();
    // Switching on needs a located game area; switching off always succeeds.
    if (!AutoPlayOn && !m_screen.LocateGameArea()) {
        // Play Hint asked for one action that cannot start; it must not linger into a later AutoPlay.
        SingleShot = false;
        return;
    }
    AutoPlayOn = !AutoPlayOn;
    if (AutoPlayOn) {
        if (!SingleShot) {
            const Point p = platform.CursorPos();
            platform.SetCursorPos({p.x, p.y - kPointerLift});
        }
        timers.SetTimer(kAutoPlayTimer, kAutoPlayFirstMs);
        // A fresh run has no earlier shot to wait for.
        m_shotPending = false;
        StartPlayTimeTimer();
        m_autoPlayStart = Now();
        m_watch.Restart(m_autoPlayStart);
        timers.SetTimer(kElapsedTimer, kElapsedMs);
    } else {
        SingleShot = false;
        timers.KillTimer(kAutoPlayTimer);
        timers.KillTimer(kPlayTimeTimer);
        timers.KillTimer(kElapsedTimer);
    }
    // A new play time allows playing again (in memory only).
    if (PlayTime < kPlayTimeNeverStop && !AlwaysPlayAgain) {
        AlwaysPlayAgain = true;
    }
    if (AutoPlayOn) {
        if (!m_screen.IsGameForeground()) {
            m_screen.ActivateGame();
        }
        timers.SetTimer(kForegroundTimer, kForegroundMs);
    } else {
        timers.KillTimer(kForegroundTimer);
    }
    m_view.SetAutoPlayButton(AutoPlayOn);
}

// With "never stop" any running play-time timer is removed. Otherwise the duration is set, and a
// duration of 0 (an unknown setting) leaves the timer as it was.
void PlayControl::StartPlayTimeTimer() {
    if (PlayTime == kPlayTimeNeverStop) {
        CurrentTimerHost().KillTimer(kPlayTimeTimer);
        return;
    }
    const uint32_t duration = PlayTimeDuration(PlayTime);
    if (duration != 0) {
        CurrentTimerHost().SetTimer(kPlayTimeTimer, duration);
    }
}

void PlayControl::AutoPlayStep() {
    // The watch, counters and board picture are updated before the round-over check, so the final
    // screen of a round is still counted.
    const std::string text = m_screen.BuildSnapshot();
    m_watch.Seen(text, Board(), Now());
    UpdateCounters(text);
    m_view.DisplaySetBoard(text);
    // Without play-again, a round-over screen switches auto-play off.
    if (!AlwaysPlayAgain && HasMarker(text, RoundOver)) {
        OnAutoPlay();
        return;
    }
    m_stepPicture = PictureOf(text);
    if (m_shotPending) {
        // A picture from before the last shot landed: a shot or click now would act on a screen
        // (the round-over box, say) that has not been read yet.
        if (m_stepPicture == m_shotPicture && Now() - m_shotTime < kShotEffectWaitMs) {
            return;
        }
        m_shotPending = false;
    }
    // Steps stay blocked until this request is played. If the search goes on in the background,
    // OnPlayShotWait restores m_bReady; otherwise PlayActions' result does.
    m_bReady = false;
    const std::vector<int32_t> list = m_engine.RequestShot(text);
    if (Thinking()) {
        CurrentTimerHost().SetTimer(kPlayShotWaitTimer, kSolverPollMs);
        return;
    }
    m_watch.Played(list.size());
    m_bReady = m_screen.PlayActions(list);
    // A two-element list is an aim point (x, y); only that case arms the wait for its effect.
    if (list.size() == 2 && AutoPlayOn) {
        ShotPlayed();
    }
    if (SingleShot && !list.empty()) {
        OnAutoPlay();
    }
}

void PlayControl::OnAutoPlayTick() {
    Platform& platform = CurrentPlatform();
    CurrentTimerHost().KillTimer(kAutoPlayTimer);
    // No step runs while an earlier request or play is outstanding, but the hold and window checks
    // below still run every tick.
    if (m_bReady) {
        AutoPlayStep();
    }
    // Only a running auto-play is switched off here; switching on needs the user.
    if (!m_screen.HasGameWindow() && AutoPlayOn) {
        OnAutoPlay();
    }
    if (!m_holdStartSet) {
        m_holdStart = Now();
        m_holdStartSet = true;
    }
    // A primary button held within 15 pixels for 3 s stops auto-play, unless the pointer is over
    // the AutoPlay button, where the button's own click handles it.
    if (IsPrimaryButtonDown() && AutoPlayOn) {
        const Point pointer = platform.CursorPos();
        if (Distance({m_lastPointer.x, m_lastPointer.y}, {pointer.x, pointer.y}) > kHoldRadius) {
            m_lastPointer = pointer;
            m_holdStart = Now();
        }
        if (Now() - m_holdStart >= kHoldStopMs && !m_view.IsOverAutoPlayButton(platform.CursorPos())) {
            OnAutoPlay();
        }
    } else {
        m_holdStart = Now();
    }
    // The tick re-arms itself only while auto-play is on, so switching off ends the loop.
    if (AutoPlayOn) {
        CurrentTimerHost().SetTimer(kAutoPlayTimer, TickPeriod());
    }
}

// Flattens each piece into x, y, kind triples, so two pictures compare equal only when the
// snapshot text and every piece, in order, match.
PlayControl::ShotPicture PlayControl::PictureOf(const std::string& text) {
    ShotPicture picture{text, {}};
    const std::vector<Ball>& pieces = Board().pieces;
    picture.pieces.reserve(pieces.size() * 3);
    for (const Ball& b : pieces) {
        picture.pieces.insert(picture.pieces.end(), {b.x, b.y, b.kind});
    }
    return picture;
}

void PlayControl::ShotPlayed() {
    m_shotPicture = m_stepPicture;
    m_shotPending = true;
    m_shotTime = Now();
}

void PlayControl::OnPlayTimeOver() {
    CurrentTimerHost().KillTimer(kPlayTimeTimer);
    // The round in progress is played out; the next round-over screen stops auto-play.
    AlwaysPlayAgain = false;
}

void PlayControl::OnElapsedTick() {
    if (m_bElapsedEnabled) {
        m_view.SetLabelText(kElapsedSlot, ElapsedText(Now() - m_autoPlayStart), true);
    }
}

// When the game is in front or the button is held, it checks again in 500 ms. The first time the
// game is found behind, it waits a 3 s grace period; it brings the game forward only if the game
// is still behind after that.
void PlayControl::OnForegroundTick() {
    TimerHost& timers = CurrentTimerHost();
    timers.KillTimer(kForegroundTimer);
    if (m_screen.IsGameForeground() || IsPrimaryButtonDown()) {
        timers.SetTimer(kForegroundTimer, kForegroundMs);
    } else if (m_foregroundWait) {
        m_screen.ActivateGame();
        m_foregroundWait = false;
        timers.SetTimer(kForegroundTimer, kForegroundMs);
    } else {
        m_foregroundWait = true;
        timers.SetTimer(kForegroundTimer, kForegroundGraceMs);
    }
}

void PlayControl::OnShowHintWait() {
    // Keeps polling every 20 ms until the search ends. A negative aim coordinate means no shot,
    // and nothing is displayed then.
    if (Thinking()) {
        return;
    }
    CurrentTimerHost().KillTimer(kShowHintWaitTimer);
    const BoardPoint aim = Solver().shotResult.Load();
    const std::string text = m_screen.BuildSnapshot();
    if (aim.x > -1 && aim.y > -1) {
        m_view.DisplaySetBoard(text);
        m_view.DisplaySetHint({aim.x, aim.y});
    }
}

void PlayControl::OnPlayShotWait() {
    if (Thinking()) {
        return;
    }
    CurrentTimerHost().KillTimer(kPlayShotWaitTimer);
    const BoardPoint aim = Solver().shotResult.Load();
    const std::string text = m_screen.BuildSnapshot();
    // Records 2 actions for a playable aim and 0 otherwise, matching what AutoPlayStep records
    // from the list size.
    m_watch.Played(!HasMarker(text, RoundOver) && aim.x > -1 && aim.y > -1 ? 2 : 0);
    if (HasMarker(text, RoundOver)) {
        // The round ended while the search ran: read it before anything is clicked; the aim is stale.
        UpdateCounters(text);
        m_view.DisplaySetBoard(text);
    } else if (aim.x > -1 && aim.y > -1) {
        if (AutoPlayOn) {
            m_screen.PlayActions({aim.x, aim.y});
            ShotPlayed();
        }
        if (SingleShot) {
            OnAutoPlay();
        }
    }
    // Steps resume whether or not a shot was played.
    m_bReady = true;
    if (AutoPlayOn) {
        CurrentTimerHost().SetTimer(kAutoPlayTimer, TickPeriod());
    }
}

// m_roundEndArmed counts each round-over screen once. It is re-armed only by a snapshot without
// round-over taken while the game is in the foreground. The round count is skipped when
// MarkerInLeftThird is set. Negative token and score reads count as 0.
void PlayControl::UpdateCounters(const std::string& text) {
    if (HasMarker(text, RoundOver)) {
        if (!m_roundEndArmed) {
            return;
        }
        m_roundEndArmed = false;
        if (!MarkerInLeftThird) {
            ++m_rounds;
        }
        int32_t earned = m_readTokens ? m_readTokens() : m_screen.ReadRoundTokens();
        earned = earned < 0 ? 0 : earned;
        int32_t score = m_readScore ? m_readScore() : m_screen.ReadRoundScore();
        score = score < 0 ? 0 : score;
        if (score > m_highScore) {
            m_highScore = score;
        }
        m_tokens += earned;
        m_view.SetLabelText(kRoundsSlot, Format("Rounds: %d", m_rounds), true);
        m_view.SetLabelText(kHighScoreSlot, Format("HiScore: %d", m_highScore), true);
        m_view.SetLabelText(kTokensSlot, Format("Tokens: %d", m_tokens), true);
        AppendStatsLine(score, earned);
    } else if (!m_roundEndArmed && m_screen.IsGameForeground()) {
        m_roundEndArmed = true;
    }
}

// Each line holds the UTC time, rounds, this round's score, tokens earned, high score and total
// tokens, separated by commas. An empty log path means no logging.
void PlayControl::AppendStatsLine(int32_t score, int32_t earned) {
    const std::string& path = StatsLogPath();
    if (path.empty()) {
        return;
    }
    // Append only; a log that cannot be written never stops the game.
    std::FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "%s,%d,%d,%d,%d,%d\n", IsoTimeNow().c_str(), static_cast<int>(m_rounds), static_cast<int>(score),
                 static_cast<int>(earned), static_cast<int>(m_highScore), static_cast<int>(m_tokens));
    std::fclose(file);
}
