#pragma once

#include "platform/Platform.h"

// The program's main window, published at start-up so that the search for the game's window never
// picks the program's own window; 0 until then.
extern WindowHandle MainWindowHandle;
