/*
 * Starts, watches and stops one child program per object, using POSIX and Linux calls. Start
 * builds argv, a merged environment and the log descriptor before fork. The child then sets a
 * parent-death signal, takes stdin from /dev/null, sends stdout and stderr to the log, and execs.
 * Running, WaitForExit and Stop reap the child with waitpid; when it led its own process group,
 * they also kill whatever is left in that group. After reaping, m_pid is -1, so further calls
 * return at once.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

std::string ChildProcess::FindProgram(const std::string& name) {
    // A name that contains a slash is treated as a path and returned only if it is executable;
    // PATH is not searched.
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    // Without a PATH variable, /usr/bin and then /bin are searched.
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets the part after the last colon be tried too; empty entries (end == start, as from
    // '::') are skipped.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

bool ChildProcess::Start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                         const std::string& logPath, bool ownProcessGroup, std::string* error) {
    // Starting again first stops any program this object already runs.
    Stop();
    if (args.empty() || access(args[0].c_str(), X_OK) != 0) {
        if (error) *error = "not an executable: " + (args.empty() ? std::string() : args[0]);
        return false;
    }
    // The log is opened for appending, so several starts with the same log keep earlier output.
    // O_CLOEXEC stops the descriptor leaking into other programs; the dup2 copies made in the
    // child are not close-on-exec.
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) {
        if (error) *error = "cannot write " + logPath;
        return false;
    }
    // Everything the child needs is prepared before fork: only async-signal-safe calls after it.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    // Copies the test's environment minus every variable that env redefines. Names are compared up
    // to and including '=', so an env entry DISPLAY=... replaces DISPLAY but not DISPLAYX.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& extra : env)
            if (entry.compare(0, entry.find('=') + 1, extra, 0, extra.find('=') + 1) == 0) replaced = true;
        if (!replaced) environment.push_back(entry);
    }
    // The env entries are added last, in their given order.
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> envp;
    // envp points into environment, which must stay alive and unchanged until execve.
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);

    // Read before fork, so the child can tell whether its parent ended before the death signal was
    // set.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(log);
        if (devnull >= 0) close(devnull);
        if (error) *error = "fork failed";
        return false;
    }
    if (pid == 0) {
        // The child is killed when the test process ends. The getppid check covers a parent that
        // ended between fork and this call, which the death signal would miss.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        if (ownProcessGroup) setpgid(0, 0);
        if (devnull >= 0) dup2(devnull, STDIN_FILENO);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        // Reached only when execve fails; the parent then sees exit status 127.
        _exit(127);
    }
    close(log);
    if (devnull >= 0) close(devnull);
    // Set it from this side too, so that a Stop right after Start finds the group.
    if (ownProcessGroup) setpgid(pid, pid);
    m_pid = pid;
    m_group = ownProcessGroup;
    return true;
}

bool ChildProcess::Running() {
    if (m_pid <= 0) return false;
    // A reaped child cannot be waited for again, so its id is forgotten here.
    if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
        if (m_group) kill(-m_pid, SIGKILL);  // helpers left behind by the leader
        m_pid = -1;
        return false;
    }
    return true;
}

bool ChildProcess::WaitForExit(std::chrono::milliseconds timeout, int* status) {
    if (m_pid <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int raw = 0;
        if (waitpid(m_pid, &raw, WNOHANG) == m_pid) {
            if (m_group) kill(-m_pid, SIGKILL);
            m_pid = -1;
            if (status) *status = raw;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Signals the whole group through the negative id when there is one, and then the leader itself.
void ChildProcess::Signal(int signal) {
    if (m_group) kill(-m_pid, signal);
    kill(m_pid, signal);
}

void ChildProcess::Stop(std::chrono::milliseconds grace) {
    if (m_pid <= 0) return;
    // Sends SIGTERM first, then checks every 20 ms for the length of the grace time.
    Signal(SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            if (m_group) kill(-m_pid, SIGKILL);
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After the grace time, sends SIGKILL and then waits without a timeout, so the child is reaped
    // and leaves no zombie.
    Signal(SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}
