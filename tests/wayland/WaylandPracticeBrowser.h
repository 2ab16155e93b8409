#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "BrowserTitles.h"
#include "ChildProcess.h"
#include "GameTitle.h"
#include "HeadlessGnome.h"
#include "WaitUntil.h"

// The practice game on a headless Wayland desktop: wenzo-practice serving the page and Chromium
// showing it as a Wayland client in a 1400 x 1200 window, which leaves room for Wenzo's window
// beside it (no Wayland client can place a window; the compositor puts the next one in the free
// space). The page's title, the game's state, is read through Chromium's DevTools endpoint. Every
// program is stopped by its id.
class WaylandPracticeBrowser {
public:
    WaylandPracticeBrowser(HeadlessGnome& desktop, std::string artefacts);
    ~WaylandPracticeBrowser();
    WaylandPracticeBrowser(const WaylandPracticeBrowser&) = delete;
    WaylandPracticeBrowser& operator=(const WaylandPracticeBrowser&) = delete;

    // Empty when Chromium is installed, else what is missing.
    static std::string MissingPrograms();

    // Starts the server and the browser on the page with these address options and waits for the
    // game's start screen. False with a reason otherwise.
    bool Start(const std::string& practiceServer, const std::string& query, std::string* error);
    void Stop();

    std::optional<GameTitle> ReadTitle();

private:
    HeadlessGnome& m_desktop;
    std::string m_artefacts;
    std::string m_profile;
    std::string m_url;
    std::unique_ptr<BrowserTitles> m_titles;
    ChildProcess m_practice;
    ChildProcess m_browser;
};

std::string ReadTextFile(const std::string& path);
