#pragma once

#include <string>

#include "platform/Bitmap.h"

// A screenshot file, BMP or PNG by its first bytes; null when it cannot be read, with the reason in
// the error text when asked for.
BitmapPtr ReadScreenshotFile(const std::string& path, std::string* error = nullptr);
