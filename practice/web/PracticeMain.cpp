// wenzo-practice: serves the practice game's page on 127.0.0.1 and optionally opens it in the
// default browser.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "PracticeServer.h"

extern char** environ;

namespace {

PracticeServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->Stop();
}

constexpr const char* kUsage = R"(Usage: wenzo-practice [options]
Serves the Vexlo practice game on http://127.0.0.1 and prints the page's address.

  --port N            port to listen on (default 8642; 0 picks a free one)
  --open              open the page in the default browser (xdg-open)
  --seed N            game seed in the printed address (default 1)
  --counter FACE      number on the round-over card: score or tokens
  --skin SKIN         marker or fallback
  --shots-per-drop N  shots before the ceiling comes down (1..99)
  --until-stdin-closes  stop serving when standard input reaches its end
  --help              this text
)";

bool ParseInt(std::string_view text, long min, long max, long& out) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

// The site folder beside the executable (build tree), or the installed one.
std::string FindSite() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path dir = exe.parent_path();
    for (const auto& candidate : {dir / "practice-site", dir / ".." / "share" / "wenzo" / "practice"})
        if (std::filesystem::exists(candidate / "index.html", ec)) return candidate.lexically_normal().string();
    return {};
}

void OpenInBrowser(const std::string& url) {
    // An argument vector, never a shell: the address is passed as one word whatever it holds.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    // The browser it starts may live on: it gets none of this server's input and output, which
    // belong to whoever started the server.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", &files, nullptr, argv.data(), environ) != 0)
        std::cerr << "wenzo-practice: cannot start xdg-open; open " << url << " yourself\n";
    posix_spawn_file_actions_destroy(&files);
}

// Ends the server when its standard input closes: the program that started it has gone. The
// server outlives the watcher, which is never joined.
void StopWhenInputCloses(PracticeServer* server) {
    std::thread([server] {
        char buffer[256];
        while (true) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR)) break;
        }
        server->Stop();
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    long port = 8642;
    bool open = false;
    bool untilInputCloses = false;
    std::string query;
    auto addQuery = [&](const std::string& key, const std::string& value) {
        query += (query.empty() ? "?" : "&") + key + "=" + value;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--open") {
            open = true;
        } else if (arg == "--until-stdin-closes") {
            untilInputCloses = true;
        } else if (arg == "--port" && hasValue && ParseInt(argv[i + 1], 0, 65535, port)) {
            ++i;
        } else if (arg == "--seed" && hasValue && ParseInt(argv[i + 1], 0, 4294967295L, number)) {
            addQuery("seed", std::to_string(number));
            ++i;
        } else if (arg == "--shots-per-drop" && hasValue && ParseInt(argv[i + 1], 1, 99, number)) {
            addQuery("shotsPerDrop", std::to_string(number));
            ++i;
        } else if (arg == "--counter" && hasValue &&
                   (std::string_view(argv[i + 1]) == "score" || std::string_view(argv[i + 1]) == "tokens")) {
            addQuery("counter", argv[++i]);
        } else if (arg == "--skin" && hasValue &&
                   (std::string_view(argv[i + 1]) == "marker" || std::string_view(argv[i + 1]) == "fallback")) {
            addQuery("skin", argv[++i]);
        } else {
            std::cerr << "wenzo-practice: bad argument: " << arg << "\n" << kUsage;
            return 2;
        }
    }

    // Kept until the process ends (through g_server): a signal or the input watcher may stop it
    // at any moment, even while main returns.
    g_server = new PracticeServer;
    PracticeServer& server = *g_server;
    const std::string site = FindSite();
    std::string error;
    if (site.empty()) {
        std::cerr << "wenzo-practice: the page's files are not beside the program (practice-site/); "
                     "build with clang-14 and WENZO_BUILD_WASM=ON\n";
        return 1;
    }
    if (!server.LoadSite(site, &error) || !server.Listen(static_cast<int>(port), &error)) {
        std::cerr << "wenzo-practice: " << error << "\n";
        return 1;
    }

    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    // The browser opener is never waited for; let the kernel reap it.
    sigaction(SIGCHLD, &ignore, nullptr);

    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/" + query;
    std::cout << url << std::endl;
    if (open) OpenInBrowser(url);
    if (untilInputCloses) StopWhenInputCloses(g_server);
    const bool ok = server.Run();
    return ok ? 0 : 1;
}
