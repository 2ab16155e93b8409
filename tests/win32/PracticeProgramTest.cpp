/*
 * Runs each practice script twice. First, in-process through the practice core, it collects for
 * every frame step the expected picture and the counters. Then, against vexlo-practice.exe, it
 * replays the script's clicks and keys through the Win32 platform and compares the captured client
 * area and the parsed title with those expectations. The fixture makes the win32 platform current
 * for each test and stops the program in TearDown whatever the outcome. A separate test runs the
 * program to its end with bad command lines and checks the exit status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "PracticeLayout.h"
#include "PracticeProgram.h"
#include "PracticeRenderer.h"
#include "PracticeScript.h"
#include "pixels/BmpFile.h"
#include "platform/Files.h"
#include "screen/Input.h"

using namespace std::chrono_literals;

// vexlo-practice.exe under Wine: found by the Win32 backend's window discovery, driven by SendInput,
// and showing, pixel for pixel, the frames the native build draws for the same script. Where the
// build names no native frames (a Windows tree configured without the native one), the frames
// come from the practice core built here, and the test says so.
namespace {

// One frame step's expectation: a name used in messages and artefact file names, a row-major
// picture compared on its low 24 bits, and the counters the title must show.
struct Expected {
    std::string name;
    std::vector<uint32_t> frame;
    std::string screen;
    int score = 0, rounds = 0, shots = 0, tokens = 0;
};

// Maps screens to the words the window title uses; Start, and any value not named in the switch,
// give "start".
const char* ScreenName(practice::Screen s) {
    switch (s) {
        case practice::Screen::Play:
            return "play";
        case practice::Screen::RoundOver:
            return "roundover";
        case practice::Screen::Bonus:
            return "bonus";
        case practice::Screen::Start:
            break;
    }
    return "start";
}

std::optional<PracticeScript> LoadScript(const std::string& name, std::string& error) {
    std::string text;
    // Scripts are read from the source tree, with 1 << 20 as the size limit given to
    // ReadRegularFile; parse errors land in error.
    const std::string path = std::string(WENZO_SOURCE_DIR) + "/tests/win32/practice-scripts/" + name + ".txt";
    if (ReadRegularFile(path, 1 << 20, text) != FileReadResult::Ok) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return PracticeScript::Parse(text, &error);
}

Bitmap ToBitmap(const std::vector<uint32_t>& frame) {
    Bitmap b(practice::kFrameWidth, practice::kFrameHeight);
    // The frame is copied row by row as it stands, so it must hold kFrameWidth × kFrameHeight
    // pixels.
    std::copy(frame.begin(), frame.end(), b.Data());
    return b;
}

#ifdef WENZO_NATIVE_FRAMES
// The native build's picture for a frame step, written by vexlo-frames before this test runs.
bool LoadNativeFrame(const std::string& script, const std::string& name, std::vector<uint32_t>& frame,
                     std::string& error) {
    // The relative path is resolved against the working directory, where vexlo-frames wrote the
    // pictures.
    const std::string path = "native-frames/" + script + "/" + name + ".bmp";
    const BitmapPtr bitmap = ReadBmpFile(path, &error);
    // A missing file keeps ReadBmpFile's message; a bitmap of any other size is rejected as not a
    // whole frame.
    if (!bitmap || bitmap->Width() != practice::kFrameWidth || bitmap->Height() != practice::kFrameHeight) {
        error = path + ": " + (bitmap ? "not a whole frame" : error);
        return false;
    }
    frame.resize(static_cast<std::size_t>(practice::kFrameWidth) * practice::kFrameHeight);
    for (int y = 0; y < practice::kFrameHeight; ++y)
        for (int x = 0; x < practice::kFrameWidth; ++x)
            frame[static_cast<std::size_t>(y) * practice::kFrameWidth + x] = bitmap->Pixel(x, y) & 0xFFFFFF;
    return true;
}
#endif

long CountDifferences(const Bitmap& screen, const std::vector<uint32_t>& expected, std::string& first) {
    long differing = 0;
    for (int y = 0; y < practice::kFrameHeight; ++y)
        for (int x = 0; x < practice::kFrameWidth; ++x) {
            const uint32_t want = expected[static_cast<std::size_t>(y) * practice::kFrameWidth + x];
            const uint32_t got = screen.Pixel(x, y) & 0xFFFFFF;
            // The post-increment leaves differing at 0 only on the first mismatch, so first
            // describes the earliest pixel in row-major order; later ones are only counted.
            if (got != want && differing++ == 0) {
                std::ostringstream text;
                text << "(" << x << ", " << y << "): window " << std::hex << got << ", expected " << want;
                first = text.str();
            }
        }
    return differing;
}

class PracticeProgramTest : public ::testing::TestWithParam<std::string> {
protected:
    // The win32 platform becomes current so CurrentPlatform() in the test and helpers reaches it;
    // TearDown clears it again.
    void SetUp() override {
        m_platform = CreatePlatform("win32");
        ASSERT_TRUE(m_platform);
        SetCurrentPlatform(m_platform.get());
    }
    void TearDown() override {
        m_program.Stop();
        SetCurrentPlatform(nullptr);
    }

    // Captures the window's frame until it equals the expected one or the time is up; keeps both
    // pictures in the artefacts when they differ.
    void ExpectShows(const std::string& script, const Expected& expected) {
        const Point origin = m_program.FrameOrigin();
        const Rect area{origin.x, origin.y, origin.x + practice::kFrameWidth, origin.y + practice::kFrameHeight};
        Bitmap screen;
        long differing = 0;
        std::string first;
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        // The window may lag behind the input, so the capture repeats every 100 ms for up to 15 s
        // and always runs at least once.
        do {
            screen = CurrentPlatform().CaptureScreen(area);
            differing = CountDifferences(screen, expected.frame, first);
            if (differing == 0) break;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        // Both pictures are saved under artefacts/<script>, named after the step, before the
        // failure is recorded.
        if (differing != 0) {
            const std::string folder = "artefacts/" + script;
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            SaveBitmapAsBmp(&screen, folder + "/" + expected.name + "-window.bmp");
            const Bitmap want = ToBitmap(expected.frame);
            SaveBitmapAsBmp(&want, folder + "/" + expected.name + "-expected.bmp");
            ADD_FAILURE() << expected.name << ": " << differing << " pixels differ, first at " << first << "; see "
                          << folder;
        }
        GameTitle title;
        // All five title values must match at once within 5 s; title receives the last state that
        // parsed.
        EXPECT_TRUE(m_program.WaitForState(
            [&](const GameTitle& t) {
                return t.screen == expected.screen && t.score == expected.score && t.rounds == expected.rounds &&
                       t.shots == expected.shots && t.tokens == expected.tokens;
            },
            5s, &title))
            << expected.name << ": the title says \"" << m_program.Title() << "\"; the game is on " << expected.screen
            << " with score " << expected.score << ", shots " << expected.shots;
    }

    std::unique_ptr<Platform> m_platform;
    PracticeProgram m_program;
};

}  // namespace

TEST_P(PracticeProgramTest, WindowShowsTheNativeFramesAndTakesClicksAndSpace) {
    std::string error;
    const std::optional<PracticeScript> script = LoadScript(GetParam(), error);
    ASSERT_TRUE(script) << error;

    std::vector<Expected> expected;
    // Each callback adds one expectation in order. With native frames the picture is loaded from
    // the file of the same name; otherwise it is rendered from the same game state here.
    script->Play([&](const std::string& name, const practice::PracticeGame& game) {
        expected.push_back(
            {name, {}, ScreenName(game.GetScreen()), game.Score(), game.Rounds(), game.Shots(), game.Tokens()});
#ifdef WENZO_NATIVE_FRAMES
        if (!LoadNativeFrame(GetParam(), name, expected.back().frame, error)) ADD_FAILURE() << error;
#else
        expected.back().frame = practice::PracticeRenderer::RenderFrame(game);
#endif
    });
#ifndef WENZO_NATIVE_FRAMES
    std::cout << "No native build named: the frames are the practice core's as built for Windows.\n";
#endif
    // Any frame that failed to load stops the test before the program is started.
    ASSERT_FALSE(HasFailure());

    ASSERT_TRUE(m_program.Start(script->Arguments(), 30s, &error)) << error;
    // Discovery by class must find the very window that Start matched by process id.
    EXPECT_EQ(CurrentPlatform().FindWindow("VexloPractice", ""), m_program.Window());
    EXPECT_EQ(CurrentPlatform().WindowClass(m_program.Window()), "VexloPractice");
    // Keys from SendInput go to the foreground window, so the game must be in front before any
    // step.
    ASSERT_TRUE(CurrentPlatform().SetForegroundWindow(m_program.Window()));

    // Script coordinates are frame pixels; adding the client area's offset turns them into the
    // window coordinates ClickAt takes.
    const Point inWindow = m_program.FrameInWindow();
    std::size_t next = 0;
    for (const PracticeScript::Step& step : script->Steps()) {
        switch (step.kind) {
            case PracticeScript::Step::Kind::Frame:
                // Frame steps take expectations in order, so the n-th frame step is compared with
                // the n-th callback from Play.
                ExpectShows(GetParam(), expected[next++]);
                break;
            case PracticeScript::Step::Kind::Click:
                ASSERT_TRUE(
                    ClickAt(m_program.Window(), inWindow.x + step.x, inWindow.y + step.y, 0, false, false, 0, 0));
                break;
            case PracticeScript::Step::Kind::Key: {
                const auto key = static_cast<uint16_t>(step.value);
                // A key step is a press and a release; SendInput's count of 2 confirms both were
                // inserted.
                ASSERT_EQ(
                    CurrentPlatform().SendInput({InputRecord::Key(key), InputRecord::Key(key, InputFlags::kKeyUp)}),
                    2u);
                break;
            }
            case PracticeScript::Step::Kind::Wait:
                // The game runs on its own clock; the next frame step waits for it.
                break;
        }
        // Stops at the first step that produced a fatal failure instead of playing the rest of the
        // script.
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(m_program.Running()) << "the program ended during the game";
}

// Each script name becomes the test's suffix, as in
// Scripts/PracticeProgramTest.WindowShowsTheNativeFramesAndTakesClicksAndSpace/marker.
INSTANTIATE_TEST_SUITE_P(Scripts, PracticeProgramTest, ::testing::Values("marker", "fallback"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(PracticeProgramArguments, BadOrOutOfRangeArgumentsEndWithStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    // --help ends with 0. A non-numeric seed, seed 4294967296 (one past the largest 32-bit
    // unsigned value), zero shots per drop, --skin without a value and --fullscreen each end with
    // 2.
    const Case cases[] = {
        {{"--help"}, 0}, {{"--seed", "x"}, 2},  {{"--seed", "4294967296"}, 2}, {{"--shots-per-drop", "0"}, 2},
        {{"--skin"}, 2}, {{"--fullscreen"}, 2},
    };
    for (const Case& c : cases) {
        // A failing case is labelled by its first argument.
        EXPECT_EQ(PracticeProgram::RunToEnd(c.arguments, 30s), c.status) << c.arguments.front();
    }
}
