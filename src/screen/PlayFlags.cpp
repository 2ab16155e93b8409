/*
 * Defines the play control's two process-wide flags, both starting false.
 */
#include "screen/PlayFlags.h"

bool AutoPlayOn = false;
bool SingleShot = false;
