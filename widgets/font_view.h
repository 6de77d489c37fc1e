#pragma once

#include <string>

#include "components/font.h"

// CSS declarations that show `font` (family, style, colour) on a GTK widget, all but its size.
std::string FontCss(const TFont& font);
// The CSS declaration of the font's pixel size; none for a font that leaves the size to the theme.
std::string FontSizeCss(const TFont& font);
// The font's em size in pixels; 0 for a font that leaves the size to the theme.
int EmPixels(const TFont& font);
// The height in pixels of a line of text in `font`, as the display measures it.
int TextHeight(const TFont& font);
