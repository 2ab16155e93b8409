#pragma once

#include <string>
#include <string_view>

// Folder of the running executable (from /proc/self/exe, not the working directory); empty when
// it cannot be found.
std::string GetProgramFolder();

// Full path of a sound file named relative to the program folder, in the form of this platform.
std::string ResolveSoundPath(std::string_view folder, std::string_view file);

// Windows form: separators normalised to single backslashes; a file with a drive is taken as it
// stands, anything else is composed onto the folder's drive and directory.
std::string ResolveSoundPathWindows(std::string_view folder, std::string_view file);

// POSIX form: an absolute file stands as it is; anything else is joined to the folder with one "/".
std::string ResolveSoundPathPosix(std::string_view folder, std::string_view file);
