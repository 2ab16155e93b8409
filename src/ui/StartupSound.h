#pragma once

#include <string>

// Plays a WAV file asynchronously on the user-interface thread; a new play replaces a sound still
// playing. False when the file is not there (then nothing plays); without an audio device the
// sound stays silent.
bool PlaySound(const std::string& path);

// The file the start-up sound plays: the SoundFile found as FindSoundFile finds it while "Play sound
// on startup" is on and a file is named, else empty.
std::string StartupSoundPath();

// Plays the start-up sound when there is one; false when nothing was started.
bool PlayStartupSound();
