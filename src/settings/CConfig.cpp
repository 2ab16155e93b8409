#include "settings/CConfig.h"

#include <cstdio>
#include <utility>

#include "settings/IniFile.h"
#include "settings/ProgramPaths.h"

namespace {

std::string& ConfigOverride() {
    static std::string path;
    return path;
}

}  // namespace

CConfig::CConfig() : path(ConfigOverride().empty() ? DefaultPath() : ConfigOverride()) {}

void CConfig::SetConfigPath(std::string configPath) {
    ConfigOverride() = std::move(configPath);
}

std::string CConfig::DefaultPath() {
    std::string folder = GetProgramFolder();
    return folder.empty() ? std::string() : folder + "/Zolvane.ini";
}

int CConfig::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
    std::optional<std::string> value = IniFile(path).Read(section, key);
    if (!value || value->empty()) return defaultValue;
    return IniFile::ParseInt(*value);
}

std::string CConfig::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    std::optional<std::string> value = IniFile(path).Read(section, key);
    return value ? *value : std::string(defaultValue);
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
    return IniFile(path).Write(section, key, value);
}
