#pragma once

#include <array>
#include <cstdint>

// Virtual-key codes to keysyms (X11 and xkbcommon share the numbers). Keys are sent by keysym and
// looked up in the desktop's current keymap, so that the key producing '0' is pressed whatever the
// keyboard layout puts there.
// Index 0 is the keysym to send; index 1, when not 0, is a second key that also counts as the
// virtual key being down (VK_CONTROL is either Control key). 0 is "no such key".
std::array<unsigned long, 2> KeysymsForVirtualKey(int virtualKey);

// An absolute pointer coordinate (0..65535 across the screen) back to the pixel it was made from:
// the program computes n = trunc(65535.0 / (extent - 1) * pixel), so rounding n * (extent - 1) / 65535
// gives the pixel back exactly.
int AbsoluteToPixel(int32_t normalized, int extent);
