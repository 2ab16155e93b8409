#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "PracticeBrowser.h"
#include "WenzoProcess.h"
#include "WholeRound.h"
#include "platform/x11/X11Platform.h"
#include "screen/ScaledMarker.h"

using namespace std::chrono_literals;

namespace {

// Quick rounds: the ceiling comes down after every shot.
constexpr const char* kPageQuery = "seed=11&shotsPerDrop=1";
constexpr Point kWenzoPlace{40, 300};
constexpr Point kPageHeader{300, 130};
constexpr int kVkNumpadSubtract = 0x6D;

// The browser drawing the page at a desktop scale (or the page zoomed by the user) before Wenzo
// starts; Wenzo must bring the game to 1:1 by itself (or, where no zoom step does, to a step just
// above it that it reads through the lattice of doubled rows and columns) and then play it.
struct ScaleCase {
    const char* name;
    BrowserSetup setup;
    int zoomOutSteps;      // Ctrl+minus presses the user gave the page before Wenzo starts
    int shownPercent = 0;  // the scale the status line names, when not the setup's
};

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
    return out.empty() ? "none" : out;
}

class ScaledGame : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaledGame, WenzoBringsTheGameToOneToOneAndPlaysAWholeRound) {
    const ScaleCase& c = GetParam();
    const std::string missing = PracticeBrowser::MissingPrograms(c.setup.kind);
    if (!missing.empty()) GTEST_SKIP() << "the browser tests need:" << missing;
    const auto started = std::chrono::steady_clock::now();
    PracticeBrowser desktop(std::string(WENZO_BINARY_DIR) + "/tests/e2e/artefacts/ScaledGame-" + c.name);
    std::string error;
    ASSERT_TRUE(desktop.Start(c.setup, kPageQuery, &error)) << error;
    if (c.zoomOutSteps > 0) {
        desktop.ClickAt(kPageHeader);
        desktop.PressKeys(VirtualKey::kControl, std::vector<int>(static_cast<std::size_t>(c.zoomOutSteps),
                                                                 kVkNumpadSubtract));
        std::this_thread::sleep_for(1s);
    }
    desktop.Save(desktop.Screenshot(), "before");

    WenzoProcess wenzo(desktop, desktop.Artefacts(), "wenzo");
    WenzoSettings settings;
    settings.alwaysHint = false;
    ASSERT_TRUE(wenzo.Start(settings, {}, kWenzoPlace, &error)) << error;
    const bool monitoring = wenzo.WaitForStatus("Monitoring game...", 45s);
    desktop.Save(desktop.Screenshot(), "found");
    const auto texts = wenzo.StatusTexts();
    ASSERT_TRUE(monitoring) << "status texts: " << Joined(texts) << "; Wenzo's log: " << wenzo.LogPath();
    const bool scaled = c.setup.scale != 1.0 || c.zoomOutSteps > 0;
    const bool toldScale = std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.starts_with("Game ") && t.ends_with(" %: zooming");
    });
    EXPECT_EQ(toldScale, scaled) << Joined(texts);
    // Nothing of the game was read before it was shown at 1:1.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Playing..."), texts.end()) << Joined(texts);

    PlayAWholeRound(desktop, wenzo, 150s);
    if (HasFailure()) {
        std::cerr << "screenshot: " << desktop.Save(desktop.Screenshot(), "failure") << "\n";
        X11Platform& x = desktop.Platform();
        for (WindowHandle w : x.TopLevelWindows()) {
            Rect r;
            x.WindowRect(w, r);
            std::cerr << "window " << w << (w == wenzo.Window() ? " (Wenzo)" : "") << " \"" << x.WindowTitle(w)
                      << "\" visible " << x.IsWindowVisible(w) << " minimised " << x.IsMinimized(w) << " at "
                      << r.left << "," << r.top << " " << r.Width() << "x" << r.Height() << "\n";
        }
        std::cerr << "foreground " << x.ForegroundWindow() << "\n";
    }
    int status = -1;
    EXPECT_TRUE(wenzo.CloseWithEscape(15s, &status));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    std::cerr << c.name << ": " << seconds.count() << " s\n";
}

// A desktop scale no zoom step of the browser cancels and no lattice reads: Firefox's steps (90,
// 80, 70, 60, 50 %) show a game drawn at 155 % (a device pixel of 39 app units) at 107.1 % or
// 92.3 %, never at 1:1, and 107.1 % (56 app units) is beyond the scales read through a lattice.
// Wenzo tries the steps and the fit, says so, gives the page its zoom back and reads nothing,
// even with AutoPlay on.
class UnfixableScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(UnfixableScale, WenzoSaysNoZoomFitsAndNeverClaimsToPlay) {
    const ScaleCase& c = GetParam();
    const std::string missing = PracticeBrowser::MissingPrograms(c.setup.kind);
    if (!missing.empty()) GTEST_SKIP() << "the browser tests need:" << missing;
    const auto started = std::chrono::steady_clock::now();
    PracticeBrowser desktop(std::string(WENZO_BINARY_DIR) + "/tests/e2e/artefacts/UnfixableScale-" + c.name);
    std::string error;
    ASSERT_TRUE(desktop.Start(c.setup, kPageQuery, &error)) << error;
    WenzoProcess wenzo(desktop, desktop.Artefacts(), "wenzo");
    WenzoSettings settings;
    settings.alwaysHint = false;
    ASSERT_TRUE(wenzo.Start(settings, {}, kWenzoPlace, &error)) << error;
    const std::string percent =
        std::to_string(c.shownPercent > 0 ? c.shownPercent : static_cast<int>(c.setup.scale * 100 + 0.5));
    const bool told = wenzo.WaitForStatus("Game " + percent + " %: can't fix", 60s);
    desktop.Save(desktop.Screenshot(), "told");
    ASSERT_TRUE(told) << "status texts: " << Joined(wenzo.StatusTexts()) << "; Wenzo's log: " << wenzo.LogPath();
    // AutoPlay on a game it cannot read: nothing is claimed and nothing is shot.
    wenzo.Click(WenzoProcess::Button::AutoPlay);
    std::this_thread::sleep_for(6s);
    const auto texts = wenzo.StatusTexts();
    for (const char* claim : {"Monitoring game...", "Playing..."}) {
        EXPECT_EQ(std::find(texts.begin(), texts.end(), claim), texts.end()) << claim << " in " << Joined(texts);
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Game " + percent + " %: zooming"), texts.end())
        << Joined(texts);
    const auto title = desktop.ReadTitle();
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->shots, 0);
    // The page is left at the zoom the user had (100 %): the game shows at the desktop's scale.
    const Bitmap after = desktop.Screenshot();
    desktop.Save(after, "after");
    const auto marker = ScaledMarker::Find(after);
    ASSERT_TRUE(marker.has_value());
    EXPECT_NEAR(marker->Scale(), c.setup.scale, 0.04);
    int status = -1;
    EXPECT_TRUE(wenzo.CloseWithEscape(15s, &status));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    std::cerr << c.name << ": " << seconds.count() << " s\n";
}

BrowserSetup Chromium(double scale, int width = 1920, int height = 1200) {
    return {BrowserSetup::Kind::Chromium, scale, width, height};
}
BrowserSetup Firefox(double scale) {
    return {BrowserSetup::Kind::Firefox, scale, 1920, 1200};
}

// At 200 % the game needs a screen of that density to show its marker at all.
INSTANTIATE_TEST_SUITE_P(Chromium, ScaledGame,
                         ::testing::Values(ScaleCase{"chromium-125", Chromium(1.25), 0},
                                           ScaleCase{"chromium-150", Chromium(1.5), 0},
                                           ScaleCase{"chromium-200", Chromium(2.0, 2560, 1600), 0},
                                           ScaleCase{"chromium-page-67", Chromium(1.0), 4}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
INSTANTIATE_TEST_SUITE_P(Firefox, ScaledGame,
                         ::testing::Values(ScaleCase{"firefox-100", Firefox(1.0), 0},
                                           ScaleCase{"firefox-125", Firefox(1.25), 0},
                                           ScaleCase{"firefox-150", Firefox(1.5), 0}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

INSTANTIATE_TEST_SUITE_P(Firefox, UnfixableScale,
                         ::testing::Values(ScaleCase{"firefox-155", Firefox(1.55), 0, 150}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
