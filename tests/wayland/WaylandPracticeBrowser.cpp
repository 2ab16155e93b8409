/*
 * Runs the practice game for the Wayland tests. Start launches the wenzo-practice server on port 0
 * and takes its address from the line it prints to its log, then starts Chromium on that address
 * as a client of the headless desktop, with a throwaway profile, and waits until the page title
 * parses as the game's start screen. Titles are read through a BrowserTitles pointed at that
 * profile. Any failure in Start calls Stop, which ends both programs, drops the title reader and
 * removes the profile, and the destructor calls Stop as well.
 */
#include "WaylandPracticeBrowser.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// First of these names that FindProgram resolves; empty when none does, which MissingPrograms
// turns into a skip reason.
std::string Chromium() {
    for (const char* name : {"/usr/bin/chromium", "chromium", "chromium-browser"}) {
        const std::string path = ChildProcess::FindProgram(name);
        if (!path.empty()) return path;
    }
    return {};
}

}  // namespace

// Binary mode keeps the bytes as written; a missing file gives an empty string.
std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

WaylandPracticeBrowser::WaylandPracticeBrowser(HeadlessGnome& desktop, std::string artefacts)
    : m_desktop(desktop), m_artefacts(std::move(artefacts)) {}

WaylandPracticeBrowser::~WaylandPracticeBrowser() {
    Stop();
}

std::string WaylandPracticeBrowser::MissingPrograms() {
    return Chromium().empty() ? "not installed: chromium" : "";
}

bool WaylandPracticeBrowser::Start(const std::string& practiceServer, const std::string& query, std::string* error) {
    // Adds where the logs are to the reason, and stops whatever had already started.
    const auto fail = [&](const std::string& why) {
        if (error) *error = why + " (logs in " + m_artefacts + ")";
        Stop();
        return false;
    };
    const std::string log = m_artefacts + "/wenzo-practice.log";
    std::string why;
    // With port 0 the address is only known from the line the server prints.
    if (!m_practice.Start({practiceServer, "--port", "0"}, {}, log, false, &why)) return fail("wenzo-practice: " + why);
    // Keeps the last address line found; the wait also ends if the server exits, and an empty
    // m_url then fails below.
    const bool listening = WaitUntil(
        [&] {
            std::istringstream in(ReadTextFile(log));
            std::string line;
            while (std::getline(in, line))
                if (line.starts_with("http://127.0.0.1:")) m_url = line + (query.empty() ? "" : "?" + query);
            return !m_url.empty() || !m_practice.Running();
        },
        std::chrono::seconds(10));
    if (!listening || m_url.empty()) return fail("wenzo-practice printed no address");

    // mkdtemp replaces the XXXXXX in place, making a new folder with a unique name.
    char profile[] = "/tmp/wenzo-chromium-XXXXXX";
    if (!mkdtemp(profile)) return fail("cannot make a temporary profile folder");
    m_profile = profile;
    const std::vector<std::string> args = {
        Chromium(), "--ozone-platform=wayland", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--user-data-dir=" + m_profile, "--window-size=1400,1200", "--force-device-scale-factor=1",
        // No infobar about the flags above, no default-browser question, no slowing down of a page
        // other windows cover; the DevTools port (picked by Chromium, written into the profile)
        // tells the test the page's title.
        "--test-type", "--no-default-browser-check", "--password-store=basic", "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows", "--disable-background-timer-throttling",
        "--remote-debugging-port=0", m_url};
    // Home, config and cache all point inside the profile, so Stop's removal of the profile takes
    // them too.
    if (!m_desktop.StartClient(
            m_browser, args, m_artefacts + "/chromium.log",
            {"HOME=" + m_profile, "XDG_CONFIG_HOME=" + m_profile + "/config", "XDG_CACHE_HOME=" + m_profile + "/cache"},
            true))
        return fail("Chromium did not start");
    m_titles = std::make_unique<BrowserTitles>(m_profile);
    const bool shown = WaitUntil(
        [&] {
            const auto title = ReadTitle();
            return (title && title->screen == "start") || !m_browser.Running();
        },
        std::chrono::seconds(60));
    // The browser is checked again so that a browser that ended is told apart from a page that
    // never showed the game.
    if (!shown || !m_browser.Running())
        return fail(m_browser.Running() ? "the page did not show the game within 60 s" : "Chromium ended");
    return true;
}

// m_profile is cleared after removal, so a second call, such as the destructor's after a failed
// Start, removes nothing further.
void WaylandPracticeBrowser::Stop() {
    m_browser.Stop();
    m_practice.Stop();
    m_titles.reset();
    if (!m_profile.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_profile, ignored);
        m_profile.clear();
    }
}

std::optional<GameTitle> WaylandPracticeBrowser::ReadTitle() {
    if (!m_titles) return std::nullopt;
    // Titles that do not parse as a game title are skipped; the first that does is returned.
    for (const std::string& text : m_titles->Titles())
        if (const auto parsed = GameTitle::Parse(text)) return parsed;
    return std::nullopt;
}
