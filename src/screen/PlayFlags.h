#pragma once

// The play control's flags, read fresh by the shot player before every element of an action list.
// Process-wide, false at start; written only by the play commands (PlayControl).

// Auto-play is running.
extern bool AutoPlayOn;
// The running auto-play was started by Play Hint and ends after one action.
extern bool SingleShot;
