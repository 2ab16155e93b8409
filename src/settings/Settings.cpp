/*
 * Holds the program-wide settings and fills them from the settings file in one pass; a single
 * CConfig fixes the location, and each read then loads the file again.
 */
#include "settings/Settings.h"

#include "settings/CConfig.h"

int PlaySpeed = 2;
bool AlwaysHint = true;
bool MinimizeToTray = false;
bool AlwaysOnTop = true;
bool AlwaysPlayAgain = true;
int PlayTime = 6;
bool PlaySoundOnStart2 = false;
std::string SoundFile = "Zolvane.wav";

void LoadSettings() {
    CConfig config;
    // The keys keep their trailing colon as stored in the file, and the defaults match the initial
    // values above.
    PlaySpeed = config.ReadInt("SPEED", "PlaySpeed:", 2);
    // Any non-zero number counts as on; text that does not start with a number reads as 0 and so
    // as off.
    AlwaysHint = config.ReadInt("GENERAL", "AlwaysHint:", 1) != 0;
    MinimizeToTray = config.ReadInt("GENERAL", "MinimizeToTray:", 0) != 0;
    AlwaysOnTop = config.ReadInt("GENERAL", "AlwaysOnTop:", 1) != 0;
    AlwaysPlayAgain = config.ReadInt("AUTO-PLAY", "AlwaysPlayAgain:", 1) != 0;
    PlayTime = config.ReadInt("AUTO-PLAY", "PlayTime:", 6);
    PlaySoundOnStart2 = config.ReadInt("SOUND", "PlaySoundOnStart2:", 0) != 0;
    SoundFile = config.ReadString("SOUND", "SoundFile:", "Zolvane.wav");

    if (PlaySpeed < 1 || PlaySpeed > 10) PlaySpeed = 2;
    // Any PlayTime below kPlayTimeNeverStop, that is a time limit, turns AlwaysPlayAgain on.
    if (PlayTime < 6 && !AlwaysPlayAgain) AlwaysPlayAgain = true;
}
