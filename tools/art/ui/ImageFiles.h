#pragma once

#include <string>

#include "Canvas.h"

// 24-bit bottom-up BMP (opaque colour only).
bool WriteBmp(const std::string& path, const Canvas& canvas);
// 8-bit RGBA PNG, stored (uncompressed) deflate blocks so the bytes never depend on a zlib version.
bool WritePng(const std::string& path, const Canvas& canvas);
