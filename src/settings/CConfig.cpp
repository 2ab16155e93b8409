/*
 * Reads and writes single settings through IniFile at a path fixed when a CConfig is built: the
 * process-wide override set by SetConfigPath when it is non-empty, else the default location,
 * recomputed on each call from the program folder and the process environment. Writes to a
 * per-user location first make its missing folders.
 */
#include "settings/CConfig.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "settings/IniFile.h"
#include "settings/ProgramPaths.h"

namespace {

// A function-local static, so the override exists on first use whatever order other files' statics
// start in.
std::string& ConfigOverride() {
    static std::string path;
    return path;
}

SettingsLocation CurrentDefaultLocation() {
    return DefaultSettingsLocation(GetProgramFolder(), [](const char* name) { return std::getenv(name); });
}

// Makes the missing folders of the path, readable by the user alone as the per-user folders are.
bool MakeFolders(const std::filesystem::path& folder) {
    std::error_code ec;
    // An empty parent ends the recursion for a relative path, and the root, being a directory,
    // ends it for an absolute one.
    if (folder.empty() || std::filesystem::is_directory(folder, ec)) return true;
    if (!MakeFolders(folder.parent_path())) return false;
    // A failed create still counts as success when the folder now exists, as when another process
    // made it meanwhile.
    if (!std::filesystem::create_directory(folder, ec) && !std::filesystem::is_directory(folder, ec)) return false;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    return true;
}

}  // namespace

// An override becomes a location with perUser false, so its folder is never made.
CConfig::CConfig()
    : CConfig(ConfigOverride().empty() ? CurrentDefaultLocation() : SettingsLocation{ConfigOverride()}) {}

CConfig::CConfig(const SettingsLocation& location) : path(location.path), createFolder(location.perUser) {}

void CConfig::SetConfigPath(std::string configPath) {
    ConfigOverride() = std::move(configPath);
}

std::string CConfig::DefaultPath() {
    return CurrentDefaultLocation().path;
}

int CConfig::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::optional<std::string> value = IniFile(path).Read(section, key);
    // A missing or empty value gives the default; text with no leading digits, such as "abc",
    // gives 0.
    if (!value || value->empty()) return defaultValue;
    return IniFile::ParseInt(*value);
}

std::string CConfig::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    std::optional<std::string> value = IniFile(path).Read(section, key);
    // A key that is present with an empty value returns "" rather than the default.
    return value ? *value : std::string(defaultValue);
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
    // An empty path, left when no location could be chosen, means nothing is written.
    if (path.empty()) return false;
    if (createFolder && !MakeFolders(std::filesystem::path(path).parent_path())) return false;
    return IniFile(path).Write(section, key, value);
}
