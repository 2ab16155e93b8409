/*
 * Plays WAV files asynchronously, and finds the start-up sound from the SoundFile and
 * PlaySoundOnStart2 settings.
 */
#include "winui/StartupSound.h"

#include <windows.h>
#include <mmsystem.h>

#include "settings/ProgramPaths.h"
#include "settings/Settings.h"

bool PlaySoundFile(const std::string& path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A missing path or a directory is refused without calling PlaySoundA.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    return PlaySoundA(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT) != FALSE;
}

std::string StartupSoundPath() {
    if (!PlaySoundOnStart2 || SoundFile.empty()) return {};
    return FindSoundFile(SoundFile);
}

bool PlayStartupSound() {
    const std::string path = StartupSoundPath();
    return !path.empty() && PlaySoundFile(path);
}
