#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WaitUntil.h"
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

// The real Wenzo program on a test desktop, seen as a user sees it: its window, its buttons (found on
// the screen by their faces), its status line (through its status trace) and its counters (through
// --stats-log). How the program is started, found and pointed at is each desktop's own.
class WenzoUnderTest {
public:
    enum class Button { ShowHint, PlayHint, AutoPlay, Collapse };
    // Faces of the AutoPlay button: its normal one, or Stop while auto-play runs.
    enum class AutoPlayFace { None, AutoPlay, Stop };

    virtual ~WenzoUnderTest() = default;
    WenzoUnderTest(const WenzoUnderTest&) = delete;
    WenzoUnderTest& operator=(const WenzoUnderTest&) = delete;

    virtual WindowHandle Window() { return m_window; }
    // Where the skinned client area's top-left lies on the screen (from the AutoPlay button's face).
    std::optional<Point> ClientOrigin();
    // A rectangle of the client area, in screen coordinates.
    Rect ClientRect(int x, int y, int width, int height);
    void ClickAt(Point screen);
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
    // The file the status trace goes to, and what it holds.
    const std::string& TracePath() const { return m_tracePath; }
    std::string Trace() const;

    // Polls until the condition holds or the time is up.
    static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                          std::chrono::milliseconds poll = std::chrono::milliseconds(100)) {
        return ::WaitUntil(condition, timeout, poll);
    }

    // Client-area layout of the main window (after start-up, expanded).
    static constexpr Point kAutoPlayAt{114, 235};
    static constexpr Rect kDisplay{8, 11, 220, 188};
    static constexpr Size kButtonSize{107, 32};
    static constexpr const char* kTitlePrefix = "Vexlo Wenzo";

protected:
    // artefacts: an existing folder; name: what this run's files are called in it.
    WenzoUnderTest(Platform& platform, std::string artefacts, std::string name);

    // A fresh settings file and no statistics of an earlier run.
    bool WriteSettings(const WenzoSettings& settings, std::string* error);
    // The window is where it was moved to and shows its buttons.
    bool ShowsButtonsAt(Point windowPlace, int slack);
    const std::string& ConfigPath() const { return m_configPath; }
    const std::string& StatsPath() const { return m_statsPath; }
    // The pointer goes to a screen point the way this desktop's input does it.
    virtual void MovePointer(Point screen);

    Platform& m_platform;
    std::string m_artefacts;
    std::string m_name;
    WindowHandle m_window = 0;
    std::optional<Point> m_clientOrigin;

private:
    std::string m_tracePath;
    std::string m_statsPath;
    std::string m_configPath;
};
