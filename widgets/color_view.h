#pragma once

#include <string>

#include "components/color.h"

// A CSS colour for `color`: an ordinary colour as it is, a system colour as the theme's colour
// for that part of the desktop (or the classic colour where the theme has none); empty for
// clNone, clDefault and values that name no colour, which leave the widget's own.
std::string ColorCss(TColor color);
