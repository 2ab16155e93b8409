#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "GameTitle.h"
#include "XServer.h"
#include "platform/Bitmap.h"
#include "platform/Platform.h"

class X11Platform;

// Which browser shows the page, and at what device scale (the desktop's 125 %, 150 % ...), on a
// screen of what size.
struct BrowserSetup {
    enum class Kind { Chromium, Firefox };
    Kind kind = Kind::Chromium;
    double scale = 1.0;
    int screenWidth = 1920;
    int screenHeight = 1200;
};

// A desktop for end-to-end tests: a private Xvfb (1920 x 1200 x 24 unless told otherwise) with
// openbox, wenzo-practice serving the page, and Chromium (or Firefox) showing it in a real window. Every program is stopped by its id
// when the object goes; their logs, and any screenshots saved, stay in the artefact folder.
class PracticeBrowser {
public:
    static constexpr int kScreenWidth = 1920;
    static constexpr int kScreenHeight = 1200;

    // artefacts: a folder in the build tree, emptied first.
    explicit PracticeBrowser(std::string artefacts);
    ~PracticeBrowser();
    PracticeBrowser(const PracticeBrowser&) = delete;
    PracticeBrowser& operator=(const PracticeBrowser&) = delete;

    // Why the tests cannot run here (a program is not installed); empty when they can.
    static std::string MissingPrograms(BrowserSetup::Kind kind = BrowserSetup::Kind::Chromium);

    // Starts everything and waits until the page shows the game; query is the page's address
    // options ("seed=7"). False with a reason otherwise.
    bool Start(const std::string& query, std::string* error) { return Start(BrowserSetup(), query, error); }
    bool Start(const BrowserSetup& setup, const std::string& query, std::string* error);
    void Stop();

    const std::string& DisplayName() const;
    X11Platform& Platform() { return *m_platform; }
    const std::string& Artefacts() const { return m_artefacts; }
    const std::string& PageUrl() const { return m_url; }

    // The browser window showing the page (found by its title), or 0.
    WindowHandle BrowserWindow();
    std::optional<GameTitle> ReadTitle();
    // Polls the title until the condition holds; the last title read is kept in last.
    bool WaitForTitle(const std::function<bool(const GameTitle&)>& condition, std::chrono::milliseconds timeout,
                      GameTitle* last = nullptr);

    Bitmap Screenshot();
    Size ScreenSize() const { return {m_setup.screenWidth, m_setup.screenHeight}; }
    // Saves a picture into the artefact folder as name.bmp; returns its path.
    std::string Save(const Bitmap& picture, const std::string& name) const;
    // Top-left corner of the game's frame on the screen, found by the game-area marker (or the
    // fallback skin's emblem).
    static std::optional<Point> FindGameFrame(const Bitmap& screen);

    // A left click at a screen point through XTest.
    void ClickAt(Point screen);
    // Key presses through XTest, each pressed and released in turn, with the modifier held around
    // them when it is not 0 (a virtual-key code, as Wenzo sends them).
    void PressKeys(int modifier, const std::vector<int>& keys);
    // Moves a top-level window, as the user would by dragging it.
    bool MoveWindow(WindowHandle window, Point topLeft);

private:
    bool StartChromium(std::string* why);
    bool StartFirefox(std::string* why);

    BrowserSetup m_setup;
    std::string m_artefacts;
    std::string m_profile;
    std::string m_url;
    std::unique_ptr<XServer> m_server;
    std::unique_ptr<X11Platform> m_platform;
    ChildProcess m_practice;
    ChildProcess m_browser;
};
