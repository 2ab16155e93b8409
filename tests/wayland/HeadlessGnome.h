#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

// A private headless GNOME compositor for tests: its own session bus, PipeWire with its session
// manager, and mutter with one virtual 1920 x 1200 monitor and no X11. This process's environment is
// pointed at them (bus, runtime folder, Wayland session), so the Wayland backend finds them. Every
// program is stopped by its process id when the object goes.
class HeadlessGnome {
public:
    HeadlessGnome();
    ~HeadlessGnome();
    HeadlessGnome(const HeadlessGnome&) = delete;
    HeadlessGnome& operator=(const HeadlessGnome&) = delete;

    bool Ok() const { return m_error.empty(); }
    // Why the desktop is not usable; "not installed: ..." when a program is missing.
    const std::string& Error() const { return m_error; }
    bool Missing() const { return m_missing; }

    const std::string& RuntimeDir() const { return m_runtimeDir; }
    const std::string& WaylandDisplay() const { return m_display; }
    // Environment entries a Wayland client of this desktop needs.
    std::vector<std::string> ClientEnvironment() const;
    // Starts a client program of this desktop; its output goes to logPath.
    bool StartClient(ChildProcess& child, const std::vector<std::string>& argv, const std::string& logPath,
                     const std::vector<std::string>& extraEnv = {}, bool ownProcessGroup = false);

    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1200;

private:
    bool Start();
    bool StartProgram(ChildProcess& child, const std::vector<std::string>& argv, const std::string& name);

    std::string m_error;
    bool m_missing = false;
    std::string m_runtimeDir;
    std::string m_display = "wl-wenzo-test";
    ChildProcess m_bus;
    ChildProcess m_pipewire;
    ChildProcess m_wireplumber;
    ChildProcess m_mutter;
};
