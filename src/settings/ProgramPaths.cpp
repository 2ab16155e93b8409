/*
 * Decides where the program's files are: the program folder (replaceable for the process), sound
 * file paths in the host's path form, and the settings file location. The settings choice combines
 * an installed bin/share layout check, a write probe in the program folder and the per-user folder
 * from the environment, and ChooseSettingsLocation turns these into a path. WENZO_WINDOWS_PATHS
 * picks the host path style at build time, and a non-empty WENZO_RESOURCES_DIR adds a resource
 * folder to the sound search.
 */
#include "settings/ProgramPaths.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Files.h"

#ifndef WENZO_WINDOWS_PATHS
#define WENZO_WINDOWS_PATHS 0
#endif
#ifndef WENZO_RESOURCES_DIR
#define WENZO_RESOURCES_DIR ""
#endif

namespace {

// A function-local static, created on first use.
std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}

// Adds one separator unless the folder already ends in one (Windows also accepts '/'): Join(Posix,
// "/home/u", ".config") gives "/home/u/.config", and an empty folder gives the name alone.
std::string Join(PathStyle style, std::string_view folder, std::string_view name) {
    std::string out(folder);
    const char separator = style == PathStyle::Windows ? '\\' : '/';
    const bool ends = !out.empty() && (out.back() == separator || (style == PathStyle::Windows && out.back() == '/'));
    if (!out.empty() && !ends) out += separator;
    out.append(name);
    return out;
}

bool IsAbsolute(PathStyle style, std::string_view path) {
    if (style == PathStyle::Posix) return !path.empty() && path.front() == '/';
    // Windows absolute means a drive root such as "C:\\" or "C:/", or a share path starting with
    // two slashes of either kind.
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    const bool share = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
    return drive || share;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    // The error_code form returns false instead of throwing when the path cannot be examined.
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

PathStyle HostPathStyle() {
    return WENZO_WINDOWS_PATHS ? PathStyle::Windows : PathStyle::Posix;
}

std::string GetProgramFolder() {
    if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    return ExecutableFolder();
}

void SetProgramFolder(std::string folder) {
    ProgramFolderOverride() = std::move(folder);
}

std::string ResolveSoundPath(std::string_view folder, std::string_view file) {
    return HostPathStyle() == PathStyle::Windows ? ResolveSoundPathWindows(folder, file)
                                                 : ResolveSoundPathPosix(folder, file);
}

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos)) {
        s.replace(pos, from.size(), to);
    }
}

bool HasDrive(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

}  // namespace

std::string ResolveSoundPathWindows(std::string_view folder, std::string_view file) {
    // A name with a drive letter, even a drive-relative one like "C:a.wav", is returned as given.
    if (HasDrive(file)) return std::string(file);

    std::string dir(folder);
    ReplaceAll(dir, "/", "\\");
    // Example: folder "C:/Games//Wenzo" with file "snd\\a.wav" gives
    // "C:\\Games\\Wenzo\\snd\\a.wav"; the file's own part is appended as written.
    dir += '\\';
    // Collapsing one pair at a time leaves runs of any length as a single separator.
    while (dir.find("\\\\") != std::string::npos) ReplaceAll(dir, "\\\\", "\\");

    std::size_t lastSep = file.find_last_of("/\\");
    std::string_view fileDir = lastSep == std::string_view::npos ? std::string_view() : file.substr(0, lastSep + 1);
    std::string_view nameExt = lastSep == std::string_view::npos ? file : file.substr(lastSep + 1);

    std::string out = dir;
    out.append(fileDir);
    out.append(nameExt);
    return out;
}

std::string ResolveSoundPathPosix(std::string_view folder, std::string_view file) {
    // An empty folder or an absolute file returns the file unchanged.
    if (folder.empty() || (!file.empty() && file.front() == '/')) return std::string(file);
    std::string out(folder);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    if (out.back() != '/') out += '/';
    out.append(file);
    return out;
}

std::string FindSoundFile(std::string_view file) {
    const std::string folder = GetProgramFolder();
    const std::string beside = ResolveSoundPath(folder, file);
    // Absolute, drive-letter and empty names are not searched for; they get the path beside the
    // program with no existence check.
    if (file.empty() || IsAbsolute(HostPathStyle(), file) || HasDrive(file)) return beside;
    std::vector<std::string> candidates = {beside};
    if (!folder.empty()) {
        // Example: a program in "/usr/bin" also looks in "/usr/bin/../share/wenzo".
        candidates.push_back(ResolveSoundPath(Join(HostPathStyle(), folder, "../share/wenzo"), file));
    }
    // The macro is a string literal, so "/sounds" is joined to it at compile time; an empty macro
    // adds no candidate.
    if (*WENZO_RESOURCES_DIR != '\0') candidates.push_back(ResolveSoundPath(WENZO_RESOURCES_DIR "/sounds", file));
    for (const std::string& candidate : candidates) {
        if (IsFile(candidate)) return candidate;
    }
    return beside;
}

std::string UserSettingsFolder(PathStyle style, const EnvironmentLookup& environment) {
    const auto value = [&](const char* name) -> std::string {
        // A null lookup behaves as an empty environment, which yields an empty folder.
        const char* text = environment ? environment(name) : nullptr;
        return text ? std::string(text) : std::string();
    };
    if (style == PathStyle::Windows) {
        // A relative or empty APPDATA gives no folder.
        const std::string appData = value("APPDATA");
        return IsAbsolute(style, appData) ? Join(style, appData, "Wenzo") : std::string();
    }
    // A relative XDG_CONFIG_HOME is invalid and is ignored, as the base directory rules ask.
    const std::string config = value("XDG_CONFIG_HOME");
    if (IsAbsolute(style, config)) return Join(style, config, "wenzo");
    const std::string home = value("HOME");
    // Example: HOME "/home/u" with no absolute XDG_CONFIG_HOME gives "/home/u/.config/wenzo".
    if (IsAbsolute(style, home)) return Join(style, Join(style, home, ".config"), "wenzo");
    return {};
}

bool FolderIsWritable(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return false;
    // A name of our own, made exclusively so that no file of the user's is ever touched; another
    // copy of the program may be probing at the same moment.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path probe =
            std::filesystem::path(folder) /
            (".wenzo-write-test-" + std::to_string(stamp) + "-" + std::to_string(attempt) + ".tmp");
        // errno is cleared so that the EEXIST test reads this call's error.
        errno = 0;
        // The "x" flag makes fopen fail when the file exists, so the probe never opens an existing
        // file.
        std::FILE* file = std::fopen(probe.string().c_str(), "wx");
        if (file != nullptr) {
            std::fclose(file);
            std::filesystem::remove(probe, ec);
            return true;
        }
        // Only a name clash moves on to the next of the eight names; any other failure means the
        // folder is not writable.
        if (errno != EEXIST) return false;
    }
    return false;
}

bool IsInstalledLayout(const std::string& programFolder) {
    if (programFolder.empty()) return false;
    const std::filesystem::path folder(programFolder);
    std::error_code ec;
    // Example: "/usr/bin" counts as installed when "/usr/share/wenzo" is a directory.
    return folder.filename() == "bin" && std::filesystem::is_directory(folder.parent_path() / "share" / "wenzo", ec);
}

SettingsLocation ChooseSettingsLocation(const std::string& programFolder, bool programFolderKeepsSettings,
                                        const std::string& userFolder, PathStyle style) {
    if (programFolderKeepsSettings || userFolder.empty()) {
        // With neither folder the path is empty, and every write then fails.
        if (programFolder.empty()) return {};
        return {Join(style, programFolder, kSettingsFileName), false};
    }
    return {Join(style, userFolder, kSettingsFileName), true};
}

SettingsLocation DefaultSettingsLocation(const std::string& programFolder, const EnvironmentLookup& environment) {
    // IsInstalledLayout is checked first, so an installed program skips the write probe.
    const bool keeps = !IsInstalledLayout(programFolder) && FolderIsWritable(programFolder);
    return ChooseSettingsLocation(programFolder, keeps, UserSettingsFolder(HostPathStyle(), environment),
                                  HostPathStyle());
}
