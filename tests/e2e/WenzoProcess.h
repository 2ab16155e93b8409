#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "platform/Bitmap.h"
#include "platform/Platform.h"

class PracticeBrowser;

// What the settings file of a test run holds.
struct WenzoSettings {
    int playSpeed = 1;
    bool alwaysHint = true;
    bool alwaysOnTop = true;
    bool alwaysPlayAgain = true;
    int playTime = 6;  // "Never Stop"
};

// One line of wenzo --stats-log: time, rounds, score read, tokens read, high score, tokens total.
struct StatsLine {
    int rounds = 0;
    int score = 0;
    int tokens = 0;
    int highScore = 0;
    int tokensTotal = 0;
};

// The real wenzo program on a test desktop, seen as a user sees it: its window, its buttons (found
// on the screen by their faces), its status line (through --trace-status) and its counters
// (through --stats-log). Stopped by its process id when the object goes; its log, settings and
// statistics stay in the artefact folder.
class WenzoProcess {
public:
    enum class Button { ShowHint, PlayHint, AutoPlay, Collapse };
    // Faces of the AutoPlay button: its normal one, or Stop while auto-play runs.
    enum class AutoPlayFace { None, AutoPlay, Stop };

    // artefacts: an existing folder; name: what this run's files are called in it.
    WenzoProcess(PracticeBrowser& desktop, std::string artefacts, std::string name);
    ~WenzoProcess();
    WenzoProcess(const WenzoProcess&) = delete;
    WenzoProcess& operator=(const WenzoProcess&) = delete;

    // Starts wenzo with a fresh settings file and waits for its window with its buttons; then moves
    // the window to windowPlace. tickerUrl: where the news come from (a closed local port when empty,
    // so that no test reaches out).
    bool Start(const WenzoSettings& settings, const std::string& tickerUrl, Point windowPlace, std::string* error);
    bool Running() { return m_process.Running(); }
    // Ends the program with Escape on its window; true with its exit status when it ended in time.
    bool CloseWithEscape(std::chrono::milliseconds timeout, int* status);
    void Stop() { m_process.Stop(); }

    WindowHandle Window();
    // Where the skinned client area's top-left lies on the screen (from the AutoPlay button's face).
    std::optional<Point> ClientOrigin();
    // A rectangle of the client area, in screen coordinates.
    Rect ClientRect(int x, int y, int width, int height);
    void Click(Button button);
    // Presses the left button over a button's centre and keeps it down; Release lets it go.
    void Press(Point screen);
    void Release();
    AutoPlayFace CurrentAutoPlayFace();

    // The status line's texts so far, oldest first.
    std::vector<std::string> StatusTexts() const;
    bool WaitForStatus(const std::string& text, std::chrono::milliseconds timeout);
    std::vector<StatsLine> Stats() const;
    std::string Log() const;
    const std::string& LogPath() const { return m_logPath; }

    // Polls until the condition holds or the time is up.
    static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                          std::chrono::milliseconds poll = std::chrono::milliseconds(100));

    // Client-area layout of the main window (after start-up, expanded).
    static constexpr Point kAutoPlayAt{114, 235};
    static constexpr Rect kDisplay{8, 11, 220, 188};
    static constexpr Size kButtonSize{107, 32};

private:
    std::optional<Point> FindFace(const Bitmap& picture, const Rect& where, AutoPlayFace* face);

    PracticeBrowser& m_desktop;
    std::string m_artefacts;
    std::string m_name;
    std::string m_logPath;
    std::string m_statsPath;
    std::string m_configPath;
    ChildProcess m_process;
    WindowHandle m_window = 0;
    std::optional<Point> m_clientOrigin;
};
