#pragma once

#include <cstdint>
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

// Auto-play waits PlaySpeed times this between two actions of a shot and between two shots.
inline constexpr uint32_t kPauseUnitMs = 301;
// PlayTime 0 to 5 stops auto-play after 1, 2, 4, 8, 16 or 24 hours; this one never stops it.
inline constexpr int kPlayTimeNeverStop = 6;

// Reads the eight settings from the settings file; a speed outside 1..10 becomes 2 and a play time
// limit forces "always play again" (in memory only; the file is not changed).
void LoadSettings();
