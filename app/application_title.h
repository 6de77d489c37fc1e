#pragma once

#include <string>
#include <string_view>

// The executable's file name without its folder, cut at its first "." and with every character
// after the first in lower case: ScratchPad.beta.exe gives "Scratchpad".
std::string TitleFromExecutablePath(std::string_view path);

// The application title: the caption of the standard error box, taken once from the executable.
const std::string& ApplicationTitle();
