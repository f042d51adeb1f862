// The screen model as a picture: every cell's code page 437 glyph in its two
// of the 16 DOS colours, in a monospaced font Debian ships (DejaVu Sans
// Mono), one PNG per screen. What the first-use guide shows.
#pragma once
#include <cairo.h>

#include <string>

#include "platform/screen.h"

namespace screens {

constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;

// A new image of the whole screen; the caller destroys it.
cairo_surface_t* DrawScreen(const platform::Screen& screen);
// True when both images hold the same pixels.
bool SamePixels(cairo_surface_t* a, cairo_surface_t* b);

}  // namespace screens
