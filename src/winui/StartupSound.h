#pragma once

#include <string>

// Plays a WAV file asynchronously (PlaySoundA); a new play replaces a sound still playing. False
// when the file is not there, and then nothing plays: no system sound in its place.
bool PlaySoundFile(const std::string& path);

// The file the start-up sound plays: SoundFile as FindSoundFile finds it while "Play sound on
// startup" is on and a file is named, else empty.
std::string StartupSoundPath();

// Plays the start-up sound when there is one; false when nothing was started.
bool PlayStartupSound();
