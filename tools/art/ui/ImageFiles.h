#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

// 24-bit bottom-up BMP (opaque colour only).
bool WriteBmp(const std::string& path, const Canvas& canvas);
// 8-bit RGBA PNG, stored (uncompressed) deflate blocks so the bytes never depend on a zlib version.
bool WritePng(const std::string& path, const Canvas& canvas);
// Windows icon file: 32-bit DIB images with an AND mask, except at 256 pixels, which are stored as
// PNG as Windows Vista and later expect. The Windows build compiles these into its resources.
bool WriteIco(const std::string& path, const std::vector<Canvas>& images);
