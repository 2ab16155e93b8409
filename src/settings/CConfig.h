#pragma once

#include <string>
#include <string_view>

struct SettingsLocation;

// The settings file: the one SetConfigPath names, else "Zolvane.ini" beside the executable when
// that folder is a writable portable copy, else the per-user one (DefaultSettingsLocation).
// Holds no open file: every call goes to the file at once. Reads are silent and fall back to the
// default; writes say whether they happened.
class CConfig {
public:
    CConfig();
    explicit CConfig(std::string path) : path(std::move(path)) {}
    explicit CConfig(const SettingsLocation& location);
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
    // The per-user folder is made by the first write; a folder named by --config must exist.
    bool createFolder = false;
};
