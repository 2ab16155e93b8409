#pragma once

#include <string>
#include <string_view>

// The settings file, "Zolvane.ini" beside the executable unless SetConfigPath names another.
// Holds no open file: every call goes to the file at once. Reads are silent and fall back to the
// default; writes say whether they happened.
class CConfig {
public:
    CConfig();
    explicit CConfig(std::string path) : path(std::move(path)) {}
    virtual ~CConfig() = default;

    int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    bool WriteInt(std::string_view section, std::string_view key, int value) const;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;

    const std::string& Path() const { return path; }

    // Process-wide choice of the settings file (wenzo --config PATH); empty restores the default.
    static void SetConfigPath(std::string configPath);
    static std::string DefaultPath();

    std::string path;
};
