#pragma once

#include <string>

// Plays a WAV file asynchronously on the user-interface thread; a new play replaces a sound still
// playing. False when the file is not there (then nothing plays); without an audio device the
// sound stays silent.
bool PlaySound(const std::string& path);
