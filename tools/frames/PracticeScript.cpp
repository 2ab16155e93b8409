/*
 * Parses practice-script text into game options and an ordered list of steps, then replays those
 * steps on a new PracticeGame. Parse reads line by line and stops at the first line it cannot
 * read. Play maps each step to a call on the game and hands the game to the caller's sink at each
 * frame step. Arguments renders the options back as command-line flags.
 */
#include "PracticeScript.h"

#include <charconv>

#include "PracticeLayout.h"

namespace {

// Splits on spaces, tabs and carriage returns, so CRLF lines parse like LF lines, and runs of
// separators yield no empty words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (true) {
        at = line.find_first_not_of(" \t\r", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = line.find_first_of(" \t\r", at);
        words.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) break;
        at = end;
    }
    return words;
}

// The whole word must be a decimal number in min..max: "12x", "" and "+5" are refused, and a value
// too big for long long fails with an error code.
bool Number(std::string_view text, long long min, long long max, long long& out) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<PracticeScript> PracticeScript::Parse(std::string_view text, std::string* error) {
    PracticeScript script;
    int lineNumber = 0;
    // lineNumber is captured by reference, so the message names the line being read when fail is
    // called.
    const auto fail = [&](const std::string& why) -> std::optional<PracticeScript> {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read; empty text gives a script with default
        // options and no steps.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Everything from the first '#' on is dropped before splitting.
        line = line.substr(0, line.find('#'));
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        long long a = 0, b = 0;
        const std::string_view verb = w[0];
        // Options may repeat, with the last one winning, but none may follow a step.
        const bool option = verb == "seed" || verb == "skin" || verb == "counter" || verb == "shots-per-drop";
        if (option && !script.m_steps.empty()) return fail("options come before the steps");
        Step step;
        // The seed spans the full 32-bit range 0..4294967295.
        if (verb == "seed" && w.size() == 2 && Number(w[1], 0, 4294967295LL, a)) {
            script.m_options.seed = static_cast<uint32_t>(a);
        } else if (verb == "skin" && w.size() == 2 && (w[1] == "marker" || w[1] == "fallback")) {
            script.m_options.skin = w[1] == "marker" ? practice::Skin::Marker : practice::Skin::Fallback;
        } else if (verb == "counter" && w.size() == 2 && (w[1] == "score" || w[1] == "tokens")) {
            script.m_options.counter = w[1] == "score" ? practice::CounterFace::Score : practice::CounterFace::Tokens;
        } else if (verb == "shots-per-drop" && w.size() == 2 && Number(w[1], 1, 99, a)) {
            script.m_options.shotsPerDrop = static_cast<int>(a);
        } else if (verb == "click" && w.size() == 3 && Number(w[1], 0, practice::kFrameWidth - 1, a) &&
                   Number(w[2], 0, practice::kFrameHeight - 1, b)) {
            step.kind = Step::Kind::Click;
            step.x = static_cast<int>(a);
            step.y = static_cast<int>(b);
            script.m_steps.push_back(step);
        } else if (verb == "key" && w.size() == 2 && Number(w[1], 1, 254, a)) {
            step.kind = Step::Kind::Key;
            step.value = static_cast<int>(a);
            script.m_steps.push_back(step);
        } else if (verb == "wait" && w.size() == 2 && Number(w[1], 0, 600000, a)) {
            step.kind = Step::Kind::Wait;
            step.value = static_cast<int>(a);
            script.m_steps.push_back(step);
        } else if (verb == "frame" && w.size() == 2 &&
                   w[1].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string_view::npos) {
            step.kind = Step::Kind::Frame;
            step.name = std::string(w[1]);
            script.m_steps.push_back(step);
        } else {
            return fail("cannot read \"" + std::string(line) + "\"");
        }
    }
    return script;
}

// Flag and value pairs in a fixed order, such as --skin followed by marker.
std::vector<std::string> PracticeScript::Arguments() const {
    return {"--seed",           std::to_string(m_options.seed),
            "--skin",           m_options.skin == practice::Skin::Marker ? "marker" : "fallback",
            "--counter",        m_options.counter == practice::CounterFace::Score ? "score" : "tokens",
            "--shots-per-drop", std::to_string(m_options.shotsPerDrop)};
}

// Each call starts from a new game built from the stored options, so Play can be called more than
// once.
void PracticeScript::Play(const FrameSink& atFrame) const {
    practice::PracticeGame game(m_options);
    for (const Step& step : m_steps) {
        switch (step.kind) {
            case Step::Kind::Click:
                game.Click(step.x, step.y);
                break;
            case Step::Kind::Key:
                game.KeyDown(step.value);
                break;
            case Step::Kind::Wait:
                // In the steps a window's timer would take, so that no step is larger than a host's.
                for (int left = step.value; left > 0; left -= 16) game.Advance(left < 16 ? left : 16);
                break;
            case Step::Kind::Frame:
                atFrame(step.name, game);
                break;
        }
    }
}
