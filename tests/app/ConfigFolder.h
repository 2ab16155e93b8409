#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "settings/CConfig.h"
#include "settings/Settings.h"
#include "ticker/TickerDownload.h"

// A settings file of the test's own in a fresh folder, and a news address that fails at once, so
// that no download may still run when the test program ends. The settings go back to the
// defaults and the folder is removed afterwards.
class ConfigFolder {
public:
    ConfigFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "wenzo-app-XXXXXX").string();
        m_folder = ::mkdtemp(tmpl.data());
        CConfig::SetConfigPath((m_folder / "Zolvane.ini").string());
        SetTickerUrl("http://127.0.0.1:9/tickertext/ticker.txt");
    }
    ~ConfigFolder() {
        CConfig::SetConfigPath("");
        LoadSettings();
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    ConfigFolder(const ConfigFolder&) = delete;
    ConfigFolder& operator=(const ConfigFolder&) = delete;

    const std::filesystem::path& Path() const { return m_folder; }
    void Write(const std::string& settings) const { std::ofstream(m_folder / "Zolvane.ini") << settings; }

private:
    std::filesystem::path m_folder;
};
