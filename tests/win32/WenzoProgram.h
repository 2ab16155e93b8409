#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Platform.h"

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

// wenzo.exe under Wine, seen as a user sees it: its window, its buttons (found on the screen by
// their faces), its status line (through --trace-file) and its counters (through --stats-log).
// Ended by its process handle when the object goes; its trace, settings and statistics stay in the
// artefact folder.
class WenzoProgram {
public:
    enum class Button { ShowHint, PlayHint, AutoPlay, Collapse };
    // Faces of the AutoPlay button: its normal one, or Stop while auto-play runs.
    enum class AutoPlayFace { None, AutoPlay, Stop };

    // artefacts: an existing folder; name: what this run's files are called in it.
    WenzoProgram(std::string artefacts, std::string name);
    ~WenzoProgram();
    WenzoProgram(const WenzoProgram&) = delete;
    WenzoProgram& operator=(const WenzoProgram&) = delete;

    // Starts wenzo.exe with a fresh settings file, waits for its window with its buttons and moves
    // it so that its top-left corner is at windowPlace.
    bool Start(const WenzoSettings& settings, Point windowPlace, std::string* error);
    bool Running() const;
    // The program's exit status once it has ended; none while it runs or before it started.
    std::optional<unsigned long> ExitStatus() const;
    // Ends the program with Escape on its window; true with its exit status when it ended in time.
    bool CloseWithEscape(std::chrono::milliseconds timeout, int* status);
    void Stop();

    WindowHandle Window() const { return m_window; }
    // Where the skinned client area's top-left lies on the screen (from the AutoPlay button's face).
    std::optional<Point> ClientOrigin();
    // A rectangle of the client area, in screen coordinates.
    Rect ClientRect(int x, int y, int width, int height);
    void Click(Button button);
    // Presses the primary button at a screen point and keeps it down; Release lets it go.
    void Press(Point screen);
    void Release();
    AutoPlayFace CurrentAutoPlayFace();

    // The status line's texts so far, oldest first.
    std::vector<std::string> StatusTexts() const;
    // Waits until the status line shows the text (compared without case when asked).
    bool WaitForStatus(const std::string& text, std::chrono::milliseconds timeout, bool ignoreCase = false);
    std::vector<StatsLine> Stats() const;
    const std::string& TracePath() const { return m_tracePath; }

    // Polls until the condition holds or the time is up.
    static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                          std::chrono::milliseconds poll = std::chrono::milliseconds(100));

    // Client-area layout of the main window (after start-up, expanded).
    static constexpr Point kAutoPlayAt{114, 235};
    static constexpr Rect kDisplay{8, 11, 220, 188};
    static constexpr Size kButtonSize{107, 32};

private:
    std::optional<Point> FindFace(const Bitmap& picture, AutoPlayFace* face);
    void ClickAt(Point screen);

    std::string m_artefacts;
    std::string m_name;
    std::string m_tracePath;
    std::string m_statsPath;
    std::string m_configPath;
    void* m_process = nullptr;
    unsigned long m_processId = 0;
    WindowHandle m_window = 0;
    std::optional<Point> m_clientOrigin;
};
