// vexlo-practice: the Vexlo practice game in a window of its own, for Windows.
#include <windows.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "GameWindow.h"

namespace {

// Shown on stdout for help, and on stderr after any bad argument.
constexpr const char* kUsage = R"(Usage: vexlo-practice [options]
Plays the Vexlo practice game in a window; the window's title shows the game's state.

  --seed N            game seed (default 1)
  --counter FACE      number on the round-over card: score or tokens
  --skin SKIN         marker or fallback
  --shots-per-drop N  shots before the ceiling comes down (1..99)
  --help              this text
)";

// The whole text must be decimal digits: "12x" fails because from_chars stops before the x, an
// empty text fails, and 100 fails against a max of 99. On failure out is left as it was.
bool ParseNumber(std::string_view text, unsigned long long max, unsigned long long& out) {
    unsigned long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max) return false;
    out = value;
    return true;
}

// The same options, and the same limits, as the browser page's address takes.
bool ParseOptions(int argc, char** argv, practice::GameOptions& options, bool& help) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The next argument is read for every option; ++i consumes it only in a branch that used
        // it. An option given last gets an empty value and fails its check.
        const std::string_view value = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
        unsigned long long number = 0;
        // Parsing goes on after help, so a later bad argument still ends the run with 2 before the
        // help text is printed.
        if (arg == "--help" || arg == "-h" || arg == "/?") {
            help = true;
        } else if (arg == "--seed" && ParseNumber(value, 4294967295ULL, number)) {
            // The limit is the largest uint32_t, so the cast loses nothing.
            options.seed = static_cast<uint32_t>(number);
            ++i;
        } else if (arg == "--shots-per-drop" && ParseNumber(value, 99, number) && number >= 1) {
            // "--shots-per-drop 0" passes ParseNumber but fails the lower bound, so it counts as a
            // bad argument.
            options.shotsPerDrop = static_cast<int>(number);
            ++i;
        } else if (arg == "--counter" && (value == "score" || value == "tokens")) {
            options.counter = value == "score" ? practice::CounterFace::Score : practice::CounterFace::Tokens;
            ++i;
        } else if (arg == "--skin" && (value == "marker" || value == "fallback")) {
            options.skin = value == "marker" ? practice::Skin::Marker : practice::Skin::Fallback;
            ++i;
        } else {
            // Only the option is named, not its rejected value.
            std::fprintf(stderr, "vexlo-practice: bad argument: %.*s\n%s", static_cast<int>(arg.size()), arg.data(),
                         kUsage);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    practice::GameOptions options;
    bool help = false;
    // Exit codes: 2 for a bad argument, 0 after help, 1 when the window cannot open.
    if (!ParseOptions(argc, argv, options, help)) return 2;
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // The frame must reach the screen pixel for pixel: no scaling by the system on a high-density
    // display.
    SetProcessDPIAware();
    GameWindow window(options);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // Honours a launcher's requested show state, for example a shortcut set to start minimized,
    // when it supplied one.
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
    if (!window.Create(GetModuleHandleW(nullptr), show)) {
        std::fprintf(stderr, "vexlo-practice: cannot open the window (error %lu)\n", GetLastError());
        return 1;
    }
    MSG message;
    // GetMessageW returns 0 on WM_QUIT and -1 on error, so the loop ends on either.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
