/*
 * Zero-initialised storage for the shared main-window handle; start-up code assigns it.
 */
#include "platform/MainWindowHandle.h"

WindowHandle MainWindowHandle = 0;
