#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// A program a test starts: its output goes to a log file, it dies with the test process, and it is
// stopped by its process id (with its own process group when it has helpers of its own, as a
// browser does).
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // argv[0] is a path. env entries ("NAME=value") are added to the test's environment.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
               bool ownProcessGroup, std::string* error);
    pid_t Pid() const { return m_pid; }
    bool Running();
    // Waits for the program to end by itself; true with its exit status (as waitpid reports it) when
    // it did within the time.
    bool WaitForExit(std::chrono::milliseconds timeout, int* status);
    // SIGTERM, then SIGKILL after the grace time; the whole group when it has one.
    void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

    // The first full path of a program in PATH; empty when there is none.
    static std::string FindProgram(const std::string& name);

private:
    void Signal(int signal);

    pid_t m_pid = -1;
    bool m_group = false;
};
