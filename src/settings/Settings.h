#pragma once

#include <string>

// The program-wide settings, at their defaults until LoadSettings fills them from the file.
extern int PlaySpeed;
extern bool AlwaysHint;
extern bool MinimizeToTray;
extern bool AlwaysOnTop;
extern bool AlwaysPlayAgain;
extern int PlayTime;
extern bool PlaySoundOnStart2;
extern std::string SoundFile;

// Reads the eight settings from the settings file; a speed outside 1..10 becomes 2 and a play time
// limit forces "always play again" (in memory only; the file is not changed).
void LoadSettings();
