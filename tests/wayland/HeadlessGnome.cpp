/*
 * Starts a private headless GNOME desktop for the Wayland tests and tears it down. Start works in
 * order: it checks that all four programs exist and makes a private runtime folder. It then starts
 * dbus-daemon on a socket in that folder, waits for the socket, and points this process's
 * environment at that bus and folder. After that it starts PipeWire and waits for its socket,
 * starts WirePlumber and mutter, and waits until mutter's Wayland socket exists and its ScreenCast
 * and RemoteDesktop names are owned on the bus. The first failure records m_error and returns; the
 * constructor then stops the programs, and the destructor also removes the folder.
 */
#include "HeadlessGnome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/wayland/BusLink.h"

namespace {

// Each wait in Start gets its own 30 seconds.
constexpr auto kStartTimeout = std::chrono::seconds(30);

// Polls every 50 ms. The condition is checked before the deadline, so one that already holds
// returns true at once.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

// Programs are stopped in the reverse of their start order.
HeadlessGnome::HeadlessGnome() {
    if (!Start()) {
        m_mutter.Stop();
        m_wireplumber.Stop();
        m_pipewire.Stop();
        m_bus.Stop();
    }
}

// The folder is removed only after every program is stopped, with errors ignored, and is skipped
// if it was never made.
HeadlessGnome::~HeadlessGnome() {
    m_mutter.Stop();
    m_wireplumber.Stop();
    m_pipewire.Stop();
    m_bus.Stop();
    if (!m_runtimeDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_runtimeDir, ignored);
    }
}

std::vector<std::string> HeadlessGnome::ClientEnvironment() const {
    // Giving HOME the runtime folder and keeping GSettings in memory keeps the desktop's programs
    // away from the user's own settings. DISPLAY is left empty so nothing reaches an X server.
    return {"XDG_RUNTIME_DIR=" + m_runtimeDir,
            "WAYLAND_DISPLAY=" + m_display,
            "XDG_SESSION_TYPE=wayland",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_runtimeDir + "/bus",
            "GSETTINGS_BACKEND=memory",
            "HOME=" + m_runtimeDir,
            "DISPLAY="};
}

// argv must not be empty; its first entry is replaced by the program's found path. Output goes to
// <runtime>/<name>.log; for example, "dbus" writes to dbus.log.
bool HeadlessGnome::StartProgram(ChildProcess& child, const std::vector<std::string>& argv, const std::string& name) {
    std::vector<std::string> args = argv;
    args[0] = ChildProcess::FindProgram(argv[0]);
    std::string why;
    if (!child.Start(args, ClientEnvironment(), m_runtimeDir + "/" + name + ".log", false, &why)) {
        m_error = name + " did not start: " + why;
        return false;
    }
    return true;
}

// Extra entries come after ClientEnvironment's. A failure here records no error, unlike
// StartProgram.
bool HeadlessGnome::StartClient(ChildProcess& child, const std::vector<std::string>& argv, const std::string& logPath,
                                const std::vector<std::string>& extraEnv, bool ownProcessGroup) {
    std::vector<std::string> env = ClientEnvironment();
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return child.Start(argv, env, logPath, ownProcessGroup, nullptr);
}

bool HeadlessGnome::Start() {
    // Every program is checked before anything is created, so a missing one sets m_missing and
    // leaves nothing to clean up.
    for (const char* program : {"dbus-daemon", "pipewire", "wireplumber", "mutter"}) {
        if (ChildProcess::FindProgram(program).empty()) {
            m_missing = true;
            m_error = std::string("not installed: ") + program + " (scripts/deps/wayland.txt)";
            return false;
        }
    }
    char pattern[] = "/tmp/wenzo-wayland-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern then holds the folder's path.
    if (mkdtemp(pattern) == nullptr) {
        m_error = "cannot make a runtime folder";
        return false;
    }
    m_runtimeDir = pattern;
    // XDG_RUNTIME_DIR is expected to be accessible only by its owner.
    chmod(m_runtimeDir.c_str(), 0700);
    const std::string busSocket = m_runtimeDir + "/bus";
    if (!StartProgram(m_bus,
                      {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + busSocket},
                      "dbus")) {
        return false;
    }
    // The bus socket appearing is taken as the bus being ready.
    if (!WaitFor([&] { return access(busSocket.c_str(), F_OK) == 0; }, kStartTimeout)) {
        m_error = "the session bus did not start";
        return false;
    }
    // This process talks to the same bus and runtime folder as its desktop, and to no other display.
    for (const std::string& entry : ClientEnvironment()) {
        // Each entry is split at its first '='.
        const auto eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        const std::string value = entry.substr(eq + 1);
        if (name == "WAYLAND_DISPLAY" || name == "DISPLAY") {
            unsetenv(name.c_str());
        } else {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }
    if (!StartProgram(m_pipewire, {"pipewire"}, "pipewire") ||
        !WaitFor([&] { return access((m_runtimeDir + "/pipewire-0").c_str(), F_OK) == 0; }, kStartTimeout)) {
        // StartProgram's message is kept if it set one; otherwise the failure was the wait for
        // PipeWire's socket.
        m_error = m_error.empty() ? "PipeWire did not start" : m_error;
        return false;
    }
    // WirePlumber is not waited for; only mutter's readiness is checked below.
    if (!StartProgram(m_wireplumber, {"wireplumber"}, "wireplumber")) {
        return false;
    }
    // The virtual monitor size is built from the constants, for example "1920x1200".
    if (!StartProgram(m_mutter,
                      {"mutter", "--headless", "--wayland", "--no-x11", "--wayland-display=" + m_display,
                       "--virtual-monitor", std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                      "mutter")) {
        return false;
    }
    std::string why;
    // The link is opened only after the environment has been pointed at the private bus above.
    std::unique_ptr<BusLink> bus = BusLink::Open(&why);
    if (!bus) {
        m_error = why;
        return false;
    }
    const bool ready = WaitFor(
        [&] {
            // Ready needs the Wayland socket <runtime>/wl-wenzo-test to exist and both mutter
            // names to be owned; whichever is missing is not reported separately.
            return access((m_runtimeDir + "/" + m_display).c_str(), F_OK) == 0 &&
                   bus->HasOwner("org.gnome.Mutter.ScreenCast") && bus->HasOwner("org.gnome.Mutter.RemoteDesktop");
        },
        kStartTimeout);
    if (!ready) {
        m_error = "mutter did not come up (see " + m_runtimeDir + "/mutter.log)";
        return false;
    }
    return true;
}
