#pragma once

#include <functional>
#include <string>
#include <string_view>

// How the system the program runs on writes its paths; the build chooses the host's.
enum class PathStyle { Posix, Windows };
PathStyle HostPathStyle();

// Folder of the running executable (as the system says, not the working directory); empty when
// it cannot be found. SetProgramFolder replaces it for the whole process (tests place the program
// elsewhere); an empty folder restores the real one.
std::string GetProgramFolder();
void SetProgramFolder(std::string folder);

// Full path of a sound file named relative to the program folder, in the form of this platform.
std::string ResolveSoundPath(std::string_view folder, std::string_view file);

// Windows form: separators normalised to single backslashes; a file with a drive is taken as it
// stands, anything else is composed onto the folder's drive and directory.
std::string ResolveSoundPathWindows(std::string_view folder, std::string_view file);

// POSIX form: an absolute file stands as it is; anything else is joined to the folder with one "/".
std::string ResolveSoundPathPosix(std::string_view folder, std::string_view file);

// The sound file the program plays for a SoundFile setting. A relative name is looked for beside
// the program (a portable copy), in the installed data folder (share/wenzo beside bin) and in the
// build's own resources; the first that exists wins. When none exists, the path beside the program.
std::string FindSoundFile(std::string_view file);

// Reads one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The per-user folder for the settings: $XDG_CONFIG_HOME/wenzo, or ~/.config/wenzo when that is
// not set to an absolute path (POSIX); %APPDATA%\Wenzo (Windows). Empty when the environment names
// no such place.
std::string UserSettingsFolder(PathStyle style, const EnvironmentLookup& environment);

// True when a new file can be made in the folder: tried, since permission bits do not tell
// (administrators, access control lists, read-only mounts).
bool FolderIsWritable(const std::string& folder);

// True when the program sits in an installed tree: the program's data in share/wenzo beside its
// bin folder. An installed program keeps no settings beside itself, even where it could.
bool IsInstalledLayout(const std::string& programFolder);

// Where the settings file lives when no --config names one.
struct SettingsLocation {
    std::string path;
    // In the per-user folder, which the first save creates.
    bool perUser = false;
};

// Beside the program when its folder keeps settings (a writable portable copy), otherwise in the
// per-user folder; beside the program again when there is no per-user folder either.
SettingsLocation ChooseSettingsLocation(const std::string& programFolder, bool programFolderKeepsSettings,
                                        const std::string& userFolder, PathStyle style);

// The choice for a program in programFolder, with this process's environment.
SettingsLocation DefaultSettingsLocation(const std::string& programFolder, const EnvironmentLookup& environment);

inline constexpr const char* kSettingsFileName = "Zolvane.ini";
