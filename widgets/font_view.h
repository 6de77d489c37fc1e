#pragma once

#include <string>

#include "components/font.h"

// CSS declarations that show `font` (family, pixel size, style, colour) on a GTK widget.
std::string FontCss(const TFont& font);
// The font's em size in pixels; 0 for a font that leaves the size to the theme.
int EmPixels(const TFont& font);
// The height in pixels of a line of text in `font`, as the display measures it.
int TextHeight(const TFont& font);
