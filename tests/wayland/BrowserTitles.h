#pragma once

#include <optional>
#include <string>
#include <vector>

// The titles of a Chromium's pages, read through its DevTools HTTP endpoint: on Wayland no client
// can read another's window title, and the tests check the game's state from its page title.
class BrowserTitles {
public:
    // userDataDir: the profile of a Chromium started with --remote-debugging-port=0, which writes
    // the port it picked into the profile.
    explicit BrowserTitles(std::string userDataDir) : m_userDataDir(std::move(userDataDir)) {}

    // The pages' titles now; empty when the browser does not answer (yet).
    std::vector<std::string> Titles();

    // The strings of a JSON text's "title" members, unescaped (exposed for its test).
    static std::vector<std::string> TitlesInJson(const std::string& json);

private:
    std::optional<int> Port();

    std::string m_userDataDir;
    std::optional<int> m_port;
};
