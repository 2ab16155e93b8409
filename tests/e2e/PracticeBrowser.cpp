/*
 * Sets up and drives the end-to-end desktop. Start brings up an X server, opens the platform layer
 * on its display, runs the practice server and reads its address from its log. It then makes a
 * temporary profile, launches Chromium or Firefox on the page, and waits until the window title
 * parses. Any failure inside Start calls Stop, which shuts the browser down before the server and
 * removes the profile. After Start, tests read the game's state from the window title, capture the
 * screen, click and type through the platform layer, and locate the game's frame by template
 * search.
 */
#include "PracticeBrowser.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "PracticeLayout.h"
#include "WaitUntil.h"
#include "platform/x11/X11Platform.h"
#include "pixels/BmpFile.h"
#include "pixels/Rgb.h"
#include "pixels/TemplateSearch.h"

namespace {

// Resource ids of the two pictures that FindGameFrame searches for.
constexpr int kMarkerTemplate = 998;
constexpr int kFallbackTemplate = 157;

// Tries a fixed path first and then names looked up in PATH; the first one found wins, and the
// result is empty when none is found.
std::string Chromium() {
    for (const char* name : {"/usr/bin/chromium", "chromium", "chromium-browser"}) {
        const std::string path = ChildProcess::FindProgram(name);
        if (!path.empty()) return path;
    }
    return {};
}

std::string Firefox() {
    for (const char* name : {"firefox-esr", "firefox"}) {
        const std::string path = ChildProcess::FindProgram(name);
        if (!path.empty()) return path;
    }
    return {};
}

// %g writes the shortest form, e.g. 1.25 as '1.25' and 1.0 as '1', for use in flags and prefs.
std::string ScaleText(double scale) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

// The browser's window size in its own pixels (which the device scale multiplies): a pixel short of
// the screen each way, as an undecorated window the size of the screen counts as full-screen for the
// window manager, and a full-screen window in front covers even windows kept on top (Wenzo's).
Size BrowserWindowSize(const BrowserSetup& setup) {
    // Example: a 1920 x 1200 screen at scale 1.5 gives 1919 / 1.5 and 1199 / 1.5, truncated to
    // 1279 x 799.
    return {static_cast<int>((setup.screenWidth - 1) / setup.scale),
            static_cast<int>((setup.screenHeight - 1) / setup.scale)};
}

}  // namespace

// Removes whatever an earlier run left in the folder and creates it again; errors are ignored
// here, and Save later writes into it.
PracticeBrowser::PracticeBrowser(std::string artefacts) : m_artefacts(std::move(artefacts)) {
    std::error_code ignored;
    std::filesystem::remove_all(m_artefacts, ignored);
    std::filesystem::create_directories(m_artefacts, ignored);
}

PracticeBrowser::~PracticeBrowser() {
    Stop();
}

std::string PracticeBrowser::MissingPrograms(BrowserSetup::Kind kind) {
    std::string missing;
    // Each absent program adds a leading space and its name with its package, so a caller can
    // append the string directly to a message.
    if (!XServer::XvfbInstalled()) missing += " Xvfb (package xvfb)";
    if (ChildProcess::FindProgram("openbox").empty()) missing += " openbox (package openbox)";
    if (kind == BrowserSetup::Kind::Chromium && Chromium().empty()) missing += " Chromium (package chromium)";
    if (kind == BrowserSetup::Kind::Firefox && Firefox().empty()) missing += " Firefox (package firefox-esr)";
    return missing;
}

const std::string& PracticeBrowser::DisplayName() const {
    // A static empty string gives a reference that stays valid when no server is running.
    static const std::string none;
    return m_server ? m_server->DisplayName() : none;
}

bool PracticeBrowser::Start(const BrowserSetup& setup, const std::string& query, std::string* error) {
    m_setup = setup;
    // Every failure appends the artefact folder to the message and stops whatever has already
    // started, so a failed Start leaves nothing running.
    auto fail = [&](const std::string& why) {
        if (error) *error = why + " (logs in " + m_artefacts + ")";
        Stop();
        return false;
    };
    m_server = std::make_unique<XServer>(true, setup.screenWidth, setup.screenHeight, 24);
    if (!m_server->Ok()) return fail("X server: " + m_server->Error());
    std::string why;
    m_platform = X11Platform::Open(m_server->DisplayName().c_str(), &why);
    if (!m_platform) return fail("cannot open the display: " + why);

    const std::string practiceLog = m_artefacts + "/wenzo-practice.log";
    // The server is started with port 0, and the address it actually uses is read back from its
    // log below.
    if (!m_practice.Start({WENZO_PRACTICE_SERVER, "--port", "0"}, {}, practiceLog, false, &why))
        return fail("wenzo-practice: " + why);
    // Each poll rereads the whole log until a line starts with the loopback address. The wait also
    // ends if the server exits, and the still-empty m_url then reports that as a failure.
    const bool listening = WaitUntil(
        [&] {
            std::ifstream in(practiceLog);
            std::string line;
            while (std::getline(in, line))
                if (line.starts_with("http://127.0.0.1:")) {
                    m_url = line;
                    return true;
                }
            return !m_practice.Running();
        },
        std::chrono::seconds(10));
    if (!listening || m_url.empty()) return fail("wenzo-practice did not print its address");
    if (!query.empty()) m_url += "?" + query;

    // mkdtemp replaces the XXXXXX in place, so the template must be a writable array.
    char profile[] = "/tmp/wenzo-browser-XXXXXX";
    if (!mkdtemp(profile)) return fail("cannot make a temporary profile folder");
    m_profile = profile;
    const bool started = setup.kind == BrowserSetup::Kind::Firefox ? StartFirefox(&why) : StartChromium(&why);
    if (!started) return fail(why);
    GameTitle title;
    // Waits up to 60 s for a title that parses with a non-empty screen field, which is the sign
    // that the page is showing the game.
    if (!WaitForTitle([](const GameTitle& t) { return !t.screen.empty(); }, std::chrono::seconds(60), &title))
        return fail(m_browser.Running() ? "the page did not show the game within 60 s" : "the browser ended");
    return true;
}

bool PracticeBrowser::StartChromium(std::string* why) {
    const std::vector<std::string> args = {
        Chromium(), "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--user-data-dir=" + m_profile, "--window-position=0,0",
        "--window-size=" + std::to_string(BrowserWindowSize(m_setup).width) + "," +
            std::to_string(BrowserWindowSize(m_setup).height),
        "--force-device-scale-factor=" + ScaleText(m_setup.scale),
        // No infobar about the flags above (it would push the page down), no default-browser
        // question, and no slowing down of a window the test's other windows cover.
        "--test-type", "--no-default-browser-check", "--password-store=basic", "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows", "--disable-background-timer-throttling", m_url};
    // HOME and the XDG folders point into the temporary profile, so the browser neither reads nor
    // writes any settings outside it.
    const std::vector<std::string> env = {"DISPLAY=" + m_server->DisplayName(), "HOME=" + m_profile,
                                          "XDG_CONFIG_HOME=" + m_profile + "/config",
                                          "XDG_CACHE_HOME=" + m_profile + "/cache"};
    // The browser gets its own process group, so Stop also ends the helper processes it starts.
    if (!m_browser.Start(args, env, m_artefacts + "/chromium.log", true, why)) {
        *why = "Chromium: " + *why;
        return false;
    }
    return true;
}

bool PracticeBrowser::StartFirefox(std::string* why) {
    const std::string profile = m_profile + "/firefox";
    std::error_code ignored;
    std::filesystem::create_directories(profile, ignored);
    {
        // A quiet first run: no welcome page, no notices, no updates, nothing fetched from outside;
        // and the desktop's scale as the browser's device pixels per CSS pixel.
        std::ofstream prefs(profile + "/user.js");
        prefs << "user_pref(\"layout.css.devPixelsPerPx\", \"" << ScaleText(m_setup.scale) << "\");\n"
              << "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
              << "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
              << "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
              << "user_pref(\"startup.homepage_welcome_url\", \"\");\n"
              << "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
              << "user_pref(\"datareporting.policy.dataSubmissionPolicyBypassNotification\", true);\n"
              << "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
              << "user_pref(\"app.update.auto\", false);\n"
              << "user_pref(\"app.normandy.enabled\", false);\n"
              << "user_pref(\"browser.tabs.warnOnClose\", false);\n"
              << "user_pref(\"browser.sessionstore.resume_from_crash\", false);\n"
              << "user_pref(\"network.captive-portal-service.enabled\", false);\n"
              << "user_pref(\"network.connectivity-service.enabled\", false);\n"
              << "user_pref(\"extensions.pocket.enabled\", false);\n"
              << "user_pref(\"browser.newtabpage.enabled\", false);\n"
              << "user_pref(\"dom.min_background_timeout_value\", 4);\n";
        // Checked after all the writes; the stream's state reflects a failed open or any failed
        // write.
        if (!prefs) {
            *why = "cannot write the Firefox profile";
            return false;
        }
    }
    const std::vector<std::string> args = {Firefox(),
                                           "--no-remote",
                                           "--profile",
                                           profile,
                                           "--width",
                                           std::to_string(BrowserWindowSize(m_setup).width),
                                           "--height",
                                           std::to_string(BrowserWindowSize(m_setup).height),
                                           m_url};
    // MOZ_ENABLE_WAYLAND=0 keeps Firefox on X, so its window opens on the private display.
    const std::vector<std::string> env = {"DISPLAY=" + m_server->DisplayName(), "HOME=" + m_profile,
                                          "XDG_CONFIG_HOME=" + m_profile + "/config",
                                          "XDG_CACHE_HOME=" + m_profile + "/cache", "MOZ_CRASHREPORTER_DISABLE=1",
                                          "MOZ_ENABLE_WAYLAND=0"};
    if (!m_browser.Start(args, env, m_artefacts + "/firefox.log", true, why)) {
        *why = "Firefox: " + *why;
        return false;
    }
    return true;
}

void PracticeBrowser::Stop() {
    // Stops the browser before the server it loads from, and drops the platform layer before the X
    // server whose display it uses.
    m_browser.Stop();
    m_practice.Stop();
    m_platform.reset();
    m_server.reset();
    if (!m_profile.empty()) {
        std::error_code ignored;
        // Removes the temporary profile made in Start, and clears the path so a repeated Stop does
        // nothing.
        std::filesystem::remove_all(m_profile, ignored);
        m_profile.clear();
    }
}

// Returns the first top-level window whose title starts with the game's prefix. It returns 0
// without a platform layer, or when no window matches, e.g. while the page is still loading under
// another title.
WindowHandle PracticeBrowser::BrowserWindow() {
    if (!m_platform) return 0;
    for (WindowHandle w : m_platform->TopLevelWindows())
        if (m_platform->WindowTitle(w).starts_with("Vexlo ·")) return w;
    return 0;
}

std::optional<GameTitle> PracticeBrowser::ReadTitle() {
    const WindowHandle w = BrowserWindow();
    if (!w) return std::nullopt;
    return GameTitle::Parse(m_platform->WindowTitle(w));
}

bool PracticeBrowser::WaitForTitle(const std::function<bool(const GameTitle&)>& condition,
                                   std::chrono::milliseconds timeout, GameTitle* last) {
    // Each poll finds the window again, so a window that appears later is still picked up. last
    // keeps the newest parsed title even when the condition fails, for use in failure messages.
    return WaitUntil(
        [&] {
            const std::optional<GameTitle> title = ReadTitle();
            if (!title) return false;
            if (last) *last = *title;
            return condition(*title);
        },
        timeout);
}

Bitmap PracticeBrowser::Screenshot() {
    if (!m_platform) return {};
    // Captures the whole screen of the size given in the setup; without a platform layer it
    // returns an empty bitmap.
    return m_platform->CaptureScreen({0, 0, m_setup.screenWidth, m_setup.screenHeight});
}

std::string PracticeBrowser::Save(const Bitmap& picture, const std::string& name) const {
    const std::string path = m_artefacts + "/" + name + ".bmp";
    // The path is returned whether or not the write succeeded.
    SaveBitmapAsBmp(&picture, path);
    return path;
}

std::optional<Point> PracticeBrowser::FindGameFrame(const Bitmap& screen) {
    // The marker, or the grey emblem the fallback skin shows in its place; both centre on the anchor.
    const std::pair<int, int> templates[] = {{kMarkerTemplate, 2}, {kFallbackTemplate, 7}};
    // ColourTolerance is shared state that FindTemplate reads. It is set for each template and
    // restored afterwards, whether or not a template was found.
    const int tolerance = ColourTolerance;
    std::optional<Point> frame;
    for (const auto& [id, colourTolerance] : templates) {
        const BitmapPtr picture = LoadResourceBitmap(id);
        Point hit;
        ColourTolerance = colourTolerance;
        if (picture && FindTemplate(&screen, picture.get(), hit)) {
            // Turns the hit point into the frame's top-left corner by subtracting the anchor's
            // position within the frame; e.g. a hit at (900, 400) with the anchor at (300, 200)
            // gives (600, 200).
            frame = Point{hit.x - practice::kAnchorX, hit.y - practice::kAnchorY};
            break;
        }
    }
    ColourTolerance = tolerance;
    return frame;
}

void PracticeBrowser::ClickAt(Point screen) {
    if (!m_platform) return;
    // The pointer is moved first, so the press and the release both land on that point.
    m_platform->SetCursorPos(screen);
    m_platform->SendInput(
        {InputRecord::Mouse(InputFlags::kMouseLeftDown), InputRecord::Mouse(InputFlags::kMouseLeftUp)});
}

void PracticeBrowser::PressKeys(int modifier, const std::vector<int>& keys) {
    if (!m_platform) return;
    std::vector<InputRecord> records;
    // The input is sent in this order: modifier down, each key down and then up, and finally
    // modifier up.
    if (modifier) records.push_back(InputRecord::Key(static_cast<uint16_t>(modifier)));
    for (int key : keys) {
        records.push_back(InputRecord::Key(static_cast<uint16_t>(key)));
        records.push_back(InputRecord::Key(static_cast<uint16_t>(key), InputFlags::kKeyUp));
    }
    if (modifier) records.push_back(InputRecord::Key(static_cast<uint16_t>(modifier), InputFlags::kKeyUp));
    m_platform->SendInput(records);
}

bool PracticeBrowser::MoveWindow(WindowHandle window, Point topLeft) {
    // Returns false without a server or for window 0; otherwise it returns the server's own result
    // for the move.
    return m_server && window != 0 && m_server->MoveWindow(static_cast<unsigned long>(window), topLeft.x, topLeft.y);
}
