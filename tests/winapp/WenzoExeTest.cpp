// wenzo.exe as a user meets it: started as its own process, seen on the screen through the Win32
// backend's capture, driven by SendInput.
// The test server's sockets first: winsock2.h must come before windows.h.
#include "LocalHttpServer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "UniqueTempDir.h"
#include "pixels/BmpFile.h"
#include "platform/Platform.h"
#include "shell/Geometry.h"
#include "shell/MainWindowLayout.h"
#include "shell/MessageIds.h"
#include "shell/SkinDialogState.h"

namespace {

namespace Layout = MainWindowLayout;
using Clock = std::chrono::steady_clock;

// Paths handed over from the build are Unix paths under Wine; a Windows program needs its drive.
std::string NativePath(std::string path) {
    // A path from the root such as /tmp/x becomes Z:\tmp\x; relative paths only get their slashes
    // turned.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// Pumps no messages, since the windows watched belong to another process. Checks every 20 ms and
// once more at the limit, which is 20 s by default.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// Search state for EnumWindows: the process id and exact title to match; found stays null when no
// window matches.
struct FoundWindow {
    DWORD process;
    const char* title;
    HWND found;
};

BOOL CALLBACK FindByProcess(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<FoundWindow*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    char title[256] = {};
    GetWindowTextA(hwnd, title, sizeof(title));
    if (pid == search->process && IsWindowVisible(hwnd) && std::string(title) == search->title) {
        search->found = hwnd;
        // FALSE stops the enumeration at the first visible match; titles are read up to 255
        // characters.
        return FALSE;
    }
    return TRUE;
}

// A captured rectangle against a picture: how many pixels differ by more than the tolerance, and
// the first of them.
struct Difference {
    int count = 0;
    Point first{-1, -1};
};

// Compares three channels, allowing 2 per channel and ignoring the top byte. For example, 0x102030
// against 0x112233 differs by 1, 2 and 3 and so counts once. skip takes offsets within the
// rectangle and leaves those pixels out.
Difference Compare(const Bitmap& captured, int cx, int cy, const Bitmap& expected, int ex, int ey, int w, int h,
                   const std::function<bool(int x, int y)>& skip = {}) {
    Difference d;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (skip && skip(x, y)) continue;
            const uint32_t a = captured.ColourAt(cx + x, cy + y);
            const uint32_t b = expected.ColourAt(ex + x, ey + y);
            bool same = true;
            for (int shift : {0, 8, 16}) {
                const int ca = static_cast<int>((a >> shift) & 0xFF);
                const int cb = static_cast<int>((b >> shift) & 0xFF);
                if (std::abs(ca - cb) > 2) same = false;
            }
            // Only the first differing pixel is recorded, as an offset within the rectangle.
            if (!same && d.count++ == 0) d.first = {x, y};
        }
    }
    return d;
}

// The tests' display has no window manager, and Wine waits two seconds for one whenever a managed
// window is hidden; wenzo.exe's windows are left unmanaged for the tests' run instead.
class UnmanagedWindows {
public:
    UnmanagedWindows() {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &m_key, nullptr) ==
            ERROR_SUCCESS) {
            // The data size of 2 covers "N" and its terminating zero.
            RegSetValueExA(m_key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
        }
    }
    ~UnmanagedWindows() {
        if (m_key) {
            // Only the value is removed; the key created in the constructor stays.
            RegDeleteValueA(m_key, "Managed");
            RegCloseKey(m_key);
        }
    }
    UnmanagedWindows(const UnmanagedWindows&) = delete;
    UnmanagedWindows& operator=(const UnmanagedWindows&) = delete;

private:
    static constexpr const char* kKey = "Software\\Wine\\AppDefaults\\wenzo.exe\\X11 Driver";
    HKEY m_key = nullptr;
};

class WenzoExe : public ::testing::Test {
protected:
    // Lives from before the first test to after the last, so every process the suite starts sees
    // the setting.
    static void SetUpTestSuite() { s_unmanaged = std::make_unique<UnmanagedWindows>(); }
    static void TearDownTestSuite() { s_unmanaged.reset(); }
    static inline std::unique_ptr<UnmanagedWindows> s_unmanaged;

    void SetUp() override {
        m_platform = CreatePlatform("win32");
        ASSERT_TRUE(m_platform);
        m_dir = MakeUniqueTempDir("wenzo-exe-");
        ASSERT_FALSE(m_dir.empty());
        // Each test has its own folder, so settings and trace from one test never reach the next.
        m_ini = (m_dir / "Zolvane.ini").string();
        m_trace = (m_dir / "trace.txt").string();
        // Out of the way of the window, so no button starts lit.
        m_platform->SetCursorPos({1500, 900});
    }

    void TearDown() override {
        if (m_process.hProcess) {
            // A program still running is asked to close with WM_CLOSE first, and is killed with
            // status 99 only if it has not ended within 10 s.
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
                PostMessageA(m_window, WM_CLOSE, 0, 0);
                if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0) {
                    TerminateProcess(m_process.hProcess, 99);
                    WaitForSingleObject(m_process.hProcess, 10000);
                }
            }
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
        }
        std::error_code ec;
        // The error_code form keeps a folder that cannot be removed from throwing in teardown.
        std::filesystem::remove_all(m_dir, ec);
    }

    // Starts wenzo.exe with its own settings file and trace, and waits until its start-up is over.
    // newsUrl: by default one nobody answers, so the ticker starts and fails at once, without a network.
    void Start(const std::string& settings = "", const std::string& newsUrl = "http://127.0.0.1:9/ticker.txt") {
        // With no settings no file is written, so the program starts without one;
        // MenuCommandsOpenTheirWindows relies on that.
        if (!settings.empty()) std::ofstream(m_ini) << settings;
        // The ticker URL is the one argument left unquoted, so it must hold no spaces.
        std::string command = "\"" + NativePath(WENZO_EXE) + "\" --config \"" + m_ini + "\" --trace-file \"" +
                              m_trace + "\" --ticker-url " + newsUrl;
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        // With a null application name, the first quoted token of the command line names the
        // program.
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &m_process))
            << command;
        ASSERT_TRUE(Eventually([&] {
            FoundWindow search{m_process.dwProcessId, Layout::kTitle, nullptr};
            EnumWindows(FindByProcess, reinterpret_cast<LPARAM>(&search));
            m_window = search.found;
            return m_window != nullptr;
        })) << "no main window";
        // Start-up is over, and the first monitoring tick has written the status line.
        ASSERT_TRUE(Eventually([&] { return TraceHas("wenzo: start-up: timers"); })) << Trace();
        // The first status line shows that the monitoring tick has run; the sleep after it gives
        // the window a little more time before the test acts.
        ASSERT_TRUE(Eventually([&] { return Trace().find("wenzo: status: ") != std::string::npos; })) << Trace();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    std::string Trace() const {
        std::ifstream in(m_trace);
        std::stringstream text;
        // Reads the whole file afresh on each call, so polls see what the program appended since;
        // a file not yet created reads as empty.
        text << in.rdbuf();
        return text.str();
    }
    // Matching with the newline requires a whole line, so a line that only starts with the text
    // does not count.
    bool TraceHas(const std::string& line) const { return Trace().find(line + "\n") != std::string::npos; }

    Rect ClientOnScreen() const {
        RECT client{};
        GetClientRect(m_window, &client);
        POINT origin{0, 0};
        ClientToScreen(m_window, &origin);
        // GetClientRect gives the size with its origin at 0, so the screen rectangle is the client
        // origin plus that size.
        return Rect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    }
    Bitmap CaptureClient() { return m_platform->CaptureScreen(ClientOnScreen()); }

    // The part of the client area a control covers, in client coordinates.
    Rect ControlRect(int id) const {
        RECT r{};
        // The child's screen rectangle, made client-relative by subtracting the client's screen
        // origin.
        GetWindowRect(GetDlgItem(m_window, id), &r);
        const Rect client = ClientOnScreen();
        return Rect{r.left - client.left, r.top - client.top, r.right - client.left, r.bottom - client.top};
    }

    // Whether the button shows the face bitmap with that id.
    bool ShowsFace(int buttonId, int faceId) {
        const BitmapPtr face = LoadResourceBitmap(faceId);
        const Rect r = ControlRect(buttonId);
        const Bitmap shot = CaptureClient();
        // False when the face cannot be loaded or when any pixel is off by more than the
        // tolerance.
        return face && Compare(shot, r.left, r.top, *face, 0, 0, r.Width(), r.Height()).count == 0;
    }

    void MoveTo(Point screen) {
        const Size size = m_platform->ScreenSize();
        // Rounds p * 65536 / extent to the nearest: with width 1920, x = 1500 gives (98304000 +
        // 960) / 1920 = 51200.
        const auto norm = [](int p, int extent) { return static_cast<int32_t>((p * 65536 + extent / 2) / extent); };
        m_platform->SendInput({InputRecord::Mouse(InputFlags::kMouseMove | InputFlags::kMouseAbsolute,
                                                  norm(screen.x, size.width), norm(screen.y, size.height))});
    }
    void Button(uint32_t flags) { m_platform->SendInput({InputRecord::Mouse(flags)}); }
    void Key(int vk) {
        // A full press: key down and key up in one SendInput call.
        m_platform->SendInput({InputRecord::Key(static_cast<uint16_t>(vk)),
                               InputRecord::Key(static_cast<uint16_t>(vk), InputFlags::kKeyUp)});
    }
    Point CentreOf(int controlId) const {
        const Rect client = ClientOnScreen();
        const Rect r = ControlRect(controlId);
        // Centre of the control in screen coordinates, for MoveTo.
        return {client.left + (r.left + r.right) / 2, client.top + (r.top + r.bottom) / 2};
    }

    std::unique_ptr<Platform> m_platform;
    std::filesystem::path m_dir;
    std::string m_ini;
    std::string m_trace;
    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
};

TEST_F(WenzoExe, StartsUpInOrder) {
    Start();
    std::vector<std::string> steps;
    std::istringstream lines(Trace());
    const std::string prefix = "wenzo: start-up: ";
    for (std::string line; std::getline(lines, line);) {
        // rfind at position 0 only matches at the start of the line.
        if (line.rfind(prefix, 0) == 0) steps.push_back(line.substr(prefix.size()));
    }
    // The exact order of traced start-up steps; any step added, dropped or moved fails this check.
    EXPECT_EQ(steps, (std::vector<std::string>{"skin", "icons", "display", "small icons", "seed", "settings",
                                               "window order", "sound", "ready", "labels", "window handle",
                                               "tray record", "layout", "density", "ticker keywords",
                                               "ticker set-up", "ticker thread", "timers"}));
    // With no game to read, the status is that none was found.
    EXPECT_TRUE(TraceHas("wenzo: status: Game Not Found")) << Trace();
}

TEST_F(WenzoExe, ShowsTheSkinTheFacesAndTheTextSlotsAtTemplateSize) {
    Start();
    const Rect client = ClientOnScreen();
    ASSERT_EQ(Size(client.Width(), client.Height()), Layout::TemplateClientSize());
    // The size must also match in pixels, because the comparisons against the skin bitmap below
    // assume it.
    ASSERT_EQ(Size(client.Width(), client.Height()), (Size{227, 328}));

    const BitmapPtr skin = LoadResourceBitmap(Layout::kSkinId);
    ASSERT_TRUE(skin);
    const auto slots = SkinDialogState::SlotRectsFor({client.Width(), client.Height()});
    const auto inSlot = [&](int x, int y) {
        for (const Rect& slot : slots) {
            if (slot.Contains({x, y})) return true;
        }
        return false;
    };
    const auto onButton = [&](int x, int y) {
        for (const Layout::ControlPlace& place : Layout::kButtonPlaces) {
            if (place.rect.Contains({x, y})) return true;
        }
        return false;
    };
    // Everywhere but the texts and the buttons the window is the skin, the board display included.
    Bitmap shot;
    Difference outside;
    // Polled for up to 5 s, until the window has painted; shot keeps the last capture for the slot
    // checks below.
    Eventually([&] {
        shot = CaptureClient();
        outside = Compare(shot, 0, 0, *skin, 0, 0, client.Width(), client.Height(),
                          [&](int x, int y) { return inSlot(x, y) || onButton(x, y); });
        return outside.count == 0;
    }, std::chrono::seconds(5));
    EXPECT_EQ(outside.count, 0) << "first at " << outside.first.x << "," << outside.first.y;

    // Each button in its place with its normal face.
    for (const Layout::ControlPlace& place : Layout::kButtonPlaces) {
        EXPECT_EQ(ControlRect(place.id), place.rect) << place.id;
    }
    EXPECT_TRUE(ShowsFace(Cmd::kShowHint, SkinDialogState::kShowHintFaces.normal));
    EXPECT_TRUE(ShowsFace(Cmd::kAutoPlay, SkinDialogState::kAutoPlayFaces.normal));
    EXPECT_TRUE(ShowsFace(Cmd::kPlayHint, SkinDialogState::kPlayHintFaces.normal));
    EXPECT_TRUE(ShowsFace(Cmd::kCollapse, SkinDialogState::kCollapseFaces.normal));

    // Text lands inside the slots that hold some: the status line, "Rounds: 0", "HiScore: 0"; the
    // empty ones stay skin.
    for (int slot = 0; slot < SkinDialogState::kSlotCount; ++slot) {
        const Rect& r = slots[static_cast<size_t>(slot)];
        // The width is clipped to the client area, since a slot may reach past its right edge.
        const Difference inside = Compare(shot, r.left, r.top, *skin, r.left, r.top,
                                          std::min(r.right, client.Width()) - r.left, r.Height());
        // Slots 1 and 4 must match the skin exactly; every other slot must differ in more than 20
        // pixels.
        if (slot == 1 || slot == 4) {
            EXPECT_EQ(inside.count, 0) << "slot " << slot;
        } else {
            EXPECT_GT(inside.count, 20) << "slot " << slot;
        }
    }
}

// The screen density a new program reads at its start; restored (removed) at the end.
class ScreenDensitySetting {
public:
    explicit ScreenDensitySetting(DWORD dpi) {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &m_key,
                            nullptr) == ERROR_SUCCESS) {
            // LogPixels holds the density per inch that new programs read; the destructor removes
            // it again.
            RegSetValueExA(m_key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
        }
    }
    ~ScreenDensitySetting() {
        if (m_key) {
            RegDeleteValueA(m_key, "LogPixels");
            RegCloseKey(m_key);
        }
    }
    ScreenDensitySetting(const ScreenDensitySetting&) = delete;
    ScreenDensitySetting& operator=(const ScreenDensitySetting&) = delete;

private:
    HKEY m_key = nullptr;
};

TEST_F(WenzoExe, At144DotsPerInchTheWindowAndTheBoardPictureGrow) {
    const ScreenDensitySetting density(144);
    Start();
    RECT outer{};
    GetWindowRect(m_window, &outer);
    // Outer size at 144 dpi; the display control grows to 220 x 180 at (8, 11).
    EXPECT_EQ(outer.right - outer.left, 233);
    EXPECT_EQ(outer.bottom - outer.top, 396);
    EXPECT_EQ(ControlRect(Ctl::kDisplay), (Rect{8, 11, 228, 191}));
    // The buttons keep their pixel places and faces: the skin does not scale.
    for (const Layout::ControlPlace& place : Layout::kButtonPlaces) {
        EXPECT_EQ(ControlRect(place.id), place.rect) << place.id;
    }
    EXPECT_TRUE(ShowsFace(Cmd::kAutoPlay, SkinDialogState::kAutoPlayFaces.normal));
}

TEST_F(WenzoExe, AutoPlayButtonLightsUnderThePointerAndShowsItsPress) {
    Start();
    const SkinDialogState::FaceIds faces = SkinDialogState::kAutoPlayFaces;
    SetForegroundWindow(m_window);
    // Waits for the normal face first, so the hover check below starts from a known state.
    ASSERT_TRUE(Eventually([&] { return ShowsFace(Cmd::kAutoPlay, faces.normal); }));
    MoveTo(CentreOf(Cmd::kAutoPlay));
    EXPECT_TRUE(Eventually([&] { return ShowsFace(Cmd::kAutoPlay, faces.hover); })) << "hover";
    Button(InputFlags::kMouseLeftDown);
    EXPECT_TRUE(Eventually([&] { return ShowsFace(Cmd::kAutoPlay, faces.pressed); })) << "pressed";
    // Away with the button still held, and let go there: no click, and the button goes dark.
    MoveTo({1500, 900});
    EXPECT_TRUE(Eventually([&] { return ShowsFace(Cmd::kAutoPlay, faces.normal); })) << "left";
    Button(InputFlags::kMouseLeftUp);
    // Leaves 300 ms for a wrongly taken click to show before the face is checked again.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(ShowsFace(Cmd::kAutoPlay, faces.normal)) << "auto-play must not have started";
    // Onto the next button: it lights, AutoPlay stays dark.
    MoveTo(CentreOf(Cmd::kCollapse));
    EXPECT_TRUE(Eventually([&] { return ShowsFace(Cmd::kCollapse, SkinDialogState::kCollapseFaces.hover); }));
    EXPECT_TRUE(ShowsFace(Cmd::kAutoPlay, faces.normal));
}

TEST_F(WenzoExe, MenuBarOpensItsMenus) {
    Start();
    SetForegroundWindow(m_window);
    // The menu bar lies between the window's top edge and its client area; "Options" comes first.
    RECT window{};
    GetWindowRect(m_window, &window);
    const Rect client = ClientOnScreen();
    // Twelve right of and 8 above the client's top-left corner, which is on the menu bar when the
    // bar is at least 8 pixels tall.
    MoveTo({client.left + 12, client.top - 8});
    Button(InputFlags::kMouseLeftDown);
    Button(InputFlags::kMouseLeftUp);
    HWND popup = nullptr;
    EXPECT_TRUE(Eventually([&] {
        // #32768 is the system class of popup menus.
        popup = FindWindowA("#32768", nullptr);
        return popup != nullptr && IsWindowVisible(popup);
    })) << "no menu opened";
    // Escape closes the menu, a second one leaves the menu bar.
    Key(VK_ESCAPE);
    EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(popup); })) << "the menu stays open";
    // Menu mode is read from the GUI thread of the program's window, since the menu belongs to
    // another process.
    const DWORD thread = GetWindowThreadProcessId(m_window, nullptr);
    const auto inMenu = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMENUMODE) != 0;
    };
    Key(VK_ESCAPE);
    EXPECT_TRUE(Eventually([&] { return !inMenu(); })) << "still in the menu bar";
    // The program runs on after the menu closed, and closes when asked.
    EXPECT_EQ(WaitForSingleObject(m_process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(m_process.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST_F(WenzoExe, OptionsOkWritesEverySettingToTheFile) {
    Start("[SPEED]\nPlaySpeed:=7\n");
    // Posted rather than sent, so the test does not block while the program runs the modal dialog.
    PostMessageA(m_window, WM_COMMAND, Cmd::kProgramOptions, 0);
    HWND options = nullptr;
    ASSERT_TRUE(Eventually([&] {
        // #32770 is the system dialog class.
        options = FindWindowA("#32770", "Program options");
        return options != nullptr && IsWindowVisible(options);
    }));
    const std::string ini = m_ini;
    // Nothing is written before OK.
    EXPECT_EQ(GetPrivateProfileIntA("GENERAL", "AlwaysHint:", -1, ini.c_str()), -1);
    RECT ok{};
    GetWindowRect(GetDlgItem(options, IDOK), &ok);
    MoveTo({(ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2});
    Button(InputFlags::kMouseLeftDown);
    Button(InputFlags::kMouseLeftUp);
    ASSERT_TRUE(Eventually([&] { return !IsWindow(options); })) << "the options dialog stays open";
    // The setting given at start survives the write.
    EXPECT_EQ(GetPrivateProfileIntA("SPEED", "PlaySpeed:", -1, ini.c_str()), 7);
    for (const auto& [section, key] : std::vector<std::pair<const char*, const char*>>{
             {"GENERAL", "AlwaysHint:"},
             {"GENERAL", "MinimizeToTray:"},
             {"GENERAL", "AlwaysOnTop:"},
             {"AUTO-PLAY", "AlwaysPlayAgain:"},
             {"AUTO-PLAY", "PlayTime:"},
             {"SOUND", "PlaySoundOnStart2:"}}) {
        // -100 stands for absent, so every listed key must now be in the file.
        EXPECT_NE(GetPrivateProfileIntA(section, key, -100, ini.c_str()), -100) << key;
    }
    char sound[260] = {};
    GetPrivateProfileStringA("SOUND", "SoundFile:", "<none>", sound, sizeof(sound), ini.c_str());
    EXPECT_STRNE(sound, "<none>");
}

TEST_F(WenzoExe, CollapseShowsTheSkinsLowerPartAndExpandRestoresTheWindow) {
    Start();
    RECT before{};
    GetWindowRect(m_window, &before);
    PostMessageA(m_window, WM_COMMAND, Cmd::kCollapse, 0);
    // The client shrinks by the collapse offset from its template height of 328.
    ASSERT_TRUE(Eventually([&] { return ClientOnScreen().Height() == 328 - Layout::kCollapseOffset; }));
    EXPECT_TRUE(Eventually([&] { return ShowsFace(Cmd::kCollapse, SkinDialogState::kExpandFaces.normal); }));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(m_window, Ctl::kDisplay)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(m_window, Cmd::kShowHint)));
    // The skin from row 232 down, the buttons 232 pixels higher, the bottom bar's slots with it (once
    // the repaint has come).
    const BitmapPtr skin = LoadResourceBitmap(Layout::kSkinId);
    const Rect client = ClientOnScreen();
    const auto slots = SkinDialogState::SlotRectsFor({client.Width(), client.Height()});
    Difference d;
    Eventually([&] {
        // Client row 0 is compared with skin row kCollapseOffset, skipping the buttons moved up by
        // that offset and the first two text slots.
        d = Compare(CaptureClient(), 0, 0, *skin, 0, Layout::kCollapseOffset, client.Width(), client.Height(),
                    [&](int x, int y) {
                        for (const Layout::ControlPlace& place : Layout::kButtonPlaces) {
                            if (Moved(place.rect, 0, -Layout::kCollapseOffset).Contains({x, y})) return true;
                        }
                        return slots[0].Contains({x, y}) || slots[1].Contains({x, y});
                    });
        return d.count == 0;
    }, std::chrono::seconds(5));
    EXPECT_EQ(d.count, 0) << "first at " << d.first.x << "," << d.first.y;

    PostMessageA(m_window, WM_COMMAND, Cmd::kCollapse, 0);
    // A second Collapse command toggles back to full height.
    ASSERT_TRUE(Eventually([&] { return ClientOnScreen().Height() == 328; }));
    // The Collapse face comes back last.
    EXPECT_TRUE(Eventually([&] { return ShowsFace(Cmd::kCollapse, SkinDialogState::kCollapseFaces.normal); }));
    RECT after{};
    GetWindowRect(m_window, &after);
    // The outer height after expanding must equal the one before collapsing.
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    for (const Layout::ControlPlace& place : Layout::kButtonPlaces) {
        EXPECT_EQ(ControlRect(place.id), place.rect) << place.id;
    }
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(m_window, Ctl::kDisplay)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(m_window, Cmd::kShowHint)));
}

TEST_F(WenzoExe, MinimisedIntoTheTrayAndBackByADoubleClick) {
    Start("[GENERAL]\nMinimizeToTray:=1\n");
    // Posted as a system minimise command, so the program's own minimise handling runs.
    PostMessageA(m_window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Minimised first, hidden into the tray 100 ms later.
    EXPECT_TRUE(Eventually([&] { return !IsWindowVisible(m_window); })) << "still shown";
    // Tray notifications are imitated by posting the program's tray message with the mouse message
    // in lParam.
    PostMessageA(m_window, Msg::kTrayNotify, 1, WM_LBUTTONUP);
    // Long enough for a restore by the single click to have shown.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(IsWindowVisible(m_window)) << "a single click restores nothing";
    PostMessageA(m_window, Msg::kTrayNotify, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(Eventually([&] { return IsWindowVisible(m_window) && !IsIconic(m_window); })) << "not restored";
}

TEST_F(WenzoExe, MenuCommandsOpenTheirWindows) {
    Start();
    struct Case {
        int command;
        const char* windowClass;
        const char* title;
    };
    for (const Case& c : {Case{Cmd::kAbout, "#32770", "About Vexlo Wenzo"},
                          Case{Cmd::kProgramOptions, "#32770", "Program options"},
                          Case{Cmd::kBugReport, "libBRDlg", "Send Bug Report"}}) {
        PostMessageA(m_window, WM_COMMAND, static_cast<WPARAM>(c.command), 0);
        HWND opened = nullptr;
        EXPECT_TRUE(Eventually([&] {
            opened = FindWindowA(c.windowClass, c.title);
            return opened != nullptr && IsWindowVisible(opened);
        })) << c.title;
        PostMessageA(opened, WM_CLOSE, 0, 0);
        // Counts as closed when the dialog is either destroyed or hidden.
        EXPECT_TRUE(Eventually([&] { return !IsWindow(opened) || !IsWindowVisible(opened); })) << c.title;
    }
    // Cancelled options write nothing.
    EXPECT_FALSE(std::filesystem::exists(m_ini));
}

// The practice game in a window of its own, stopped by its handle at the end.
class PracticeGame {
public:
    PracticeGame() {
        // A fixed seed, so the game starts the same way on each run.
        std::string command = "\"" + NativePath(WENZO_PRACTICE_PROGRAM) + "\" --seed 3";
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &m_process)) {
            // On failure the process info is zeroed, so Started and the destructor see no process.
            m_process = {};
        }
    }
    ~PracticeGame() {
        if (!m_process.hProcess) return;
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, 10000);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    PracticeGame(const PracticeGame&) = delete;
    PracticeGame& operator=(const PracticeGame&) = delete;

    bool Started() const { return m_process.hProcess != nullptr; }
    // The game window's title carries its state ("… shots 1 … screen play"); read only to check.
    std::string Title() const {
        FoundWindow search{m_process.dwProcessId, nullptr, nullptr};
        // The lambda captures nothing, so it converts to the enumeration callback; it takes the
        // first visible window of the game's process, whatever its title.
        EnumWindows(
            [](HWND hwnd, LPARAM data) -> BOOL {
                auto* found = reinterpret_cast<FoundWindow*>(data);
                DWORD pid = 0;
                GetWindowThreadProcessId(hwnd, &pid);
                if (pid != found->process || !IsWindowVisible(hwnd)) return TRUE;
                found->found = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        const HWND found = search.found;
        char title[256] = {};
        if (found) GetWindowTextA(found, title, sizeof(title));
        // Empty while the game has no visible window.
        return title;
    }

private:
    PROCESS_INFORMATION m_process{};
};

TEST_F(WenzoExe, FindsThePracticeGameAndPlaysItsHints) {
    PracticeGame game;
    ASSERT_TRUE(game.Started());
    // The game must show its start screen before the program starts.
    ASSERT_TRUE(Eventually([&] { return game.Title().find("screen start") != std::string::npos; })) << game.Title();
    Start();
    ASSERT_TRUE(Eventually([&] { return TraceHas("wenzo: status: Monitoring game..."); })) << Trace();
    // The start screen's button first, then a shot into the board.
    PostMessageA(m_window, WM_COMMAND, Cmd::kPlayHint, 0);
    EXPECT_TRUE(Eventually([&] { return game.Title().find("screen play") != std::string::npos; })) << game.Title();
    // Waits until a Monitoring line follows the last Playing line; with no Playing line rfind
    // gives npos, which no position exceeds, so a Playing line must also have appeared.
    ASSERT_TRUE(Eventually([&] { return Trace().rfind("wenzo: status: Monitoring game...") > Trace().rfind("Playing"); }));
    PostMessageA(m_window, WM_COMMAND, Cmd::kPlayHint, 0);
    EXPECT_TRUE(Eventually([&] { return game.Title().find("shots 1 ") != std::string::npos; })) << game.Title();
}

BOOL CALLBACK FindStrip(HWND hwnd, LPARAM data) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof(name));
    // The strip is found by its window class among the main window's children.
    if (std::string(name) != "MyStatusBarClass") return TRUE;
    *reinterpret_cast<HWND*>(data) = hwnd;
    return FALSE;
}

TEST_F(WenzoExe, NewsScrollsInARedStripOverThePlaceholder) {
    // Proxy variables are cleared in the test process, whose environment the child inherits, so
    // the request goes to the local server directly.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        SetEnvironmentVariableA(name, nullptr);
    }
    const std::string news =
        "1/1/2020 9:00 AM\r\n12/31/2999 11:00 PM\r\n50\r\nVEXLO\r\nA message far too long for the strip\r\n";
    LocalHttpServer server([&](LocalHttpServer&, LocalHttpServer::Socket fd, const std::string&) {
        // Every request gets the same reply.
        LocalHttpServer::Send(fd, LocalHttpServer::Response("200 OK", news));
    });
    ASSERT_NE(server.Port(), 0);
    Start("", server.Url());
    HWND strip = nullptr;
    ASSERT_TRUE(Eventually([&] {
        strip = nullptr;
        EnumChildWindows(m_window, FindStrip, reinterpret_cast<LPARAM>(&strip));
        return strip != nullptr && IsWindowVisible(strip);
    })) << "no news strip";
    const Rect client = ClientOnScreen();
    RECT r{};
    GetWindowRect(strip, &r);
    const Rect place{r.left - client.left, r.top - client.top, r.right - client.left, r.bottom - client.top};
    // The strip must sit where the layout places the ticker for this client size.
    EXPECT_EQ(place, Layout::TickerPlace({client.Width(), client.Height()}));
    // Red with white text, and moving.
    const auto picture = [&] { return m_platform->CaptureScreen(Rect{r.left, r.top, r.right, r.bottom}); };
    const auto count = [](const Bitmap& b, uint32_t colour) {
        int n = 0;
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) n += b.ColourAt(x, y) == colour ? 1 : 0;
        }
        return n;
    };
    const Bitmap first = picture();
    // More than half of the strip must be exactly 0xFF0000, and more than 5 pixels exactly
    // 0xFFFFFF.
    EXPECT_GT(count(first, 0xFF0000), first.Width() * first.Height() / 2);
    EXPECT_GT(count(first, 0xFFFFFF), 5);
    EXPECT_TRUE(Eventually([&] {
        const Bitmap next = picture();
        // Compares the raw pixels of two captures of the same rectangle, Width * Height 32-bit
        // values each; any change shows that the text moves.
        return std::memcmp(next.Data(), first.Data(), sizeof(uint32_t) * static_cast<size_t>(first.Width()) *
                                                           static_cast<size_t>(first.Height())) != 0;
    }, std::chrono::seconds(5))) << "the news does not move";
}

TEST_F(WenzoExe, EscapeEndsTheProgramWithStatusZero) {
    Start();
    SetForegroundWindow(m_window);
    ASSERT_TRUE(Eventually([&] { return GetForegroundWindow() == m_window; }));
    // Escape goes to the foreground window, which is why the window was brought forward and
    // checked first.
    Key(VK_ESCAPE);
    ASSERT_EQ(WaitForSingleObject(m_process.hProcess, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD status = 99;
    GetExitCodeProcess(m_process.hProcess, &status);
    // Status 0 tells an ordinary end apart from the 99 of a kill in TearDown.
    EXPECT_EQ(status, 0u);
}

}  // namespace
