#pragma once

#include "platform/Bitmap.h"
#include "platform/Platform.h"

// Finds the template in the picture: candidates in raster order (top row first, then left to
// right), the first one whose every pixel matches wins. Direct-colour pictures match within
// ColourTolerance per channel; if either bitmap is paletted, colours must be equal. On success the
// point is the template's centre (top-left + half its size, rounded down); otherwise it is left
// unchanged.
bool FindTemplate(const Bitmap* picture, const Bitmap* templ, Point& point);

// FindTemplate in CaptureRect(window, x1, y1, x2, y2); the point comes back in window coordinates.
bool FindTemplateInRect(WindowHandle window, const Bitmap* templ, int x1, int y1, int x2, int y2, Point& point);

// FindTemplateInRect with one of the program's own pictures as the template. The pictures never
// change, so each is decoded and prepared for searching once and kept for the process's life.
bool FindResourceTemplate(WindowHandle window, int resourceId, int x1, int y1, int x2, int y2, Point& point);
