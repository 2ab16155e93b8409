#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A Windows-style profile file: "[section]" lines and "key=value" lines. Names compare
// case-insensitively, the first matching section and key win, and a write changes only the one
// line it concerns so that comments, unknown entries and line ends stay as the user left them.
class IniFile {
public:
    enum class LoadResult { Ok, Missing, Failed };

    // Larger files are not ours: they are neither read nor rewritten.
    static constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;
    // The longest value a read returns, as with a 32767-character buffer.
    static constexpr std::size_t kMaxValueLength = 32766;

    explicit IniFile(std::string path) : m_path(std::move(path)) {}
    virtual ~IniFile() = default;

    const std::string& Path() const { return m_path; }

    // The value of key in section (trimmed, surrounding quotes removed); nothing when the file,
    // the section or the key is missing or the file cannot be read.
    std::optional<std::string> Read(std::string_view section, std::string_view key) const;

    // Sets key in section to value, creating file, section and key as needed. The file is
    // replaced atomically; false when nothing was written.
    bool Write(std::string_view section, std::string_view key, std::string_view value) const;

    static std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key);
    static std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                                std::string_view value);
    // Leading white space, an optional sign and decimal digits; 0 when there are none.
    static int ParseInt(std::string_view value);

    static LoadResult LoadFile(const std::string& path, std::string& text);
    static bool ReplaceFileAtomically(const std::string& path, std::string_view content);

private:
    std::string m_path;
};
