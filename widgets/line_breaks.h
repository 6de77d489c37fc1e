#pragma once

#include <string>
#include <string_view>

// The editor keeps every line break as CR LF, so that the lines stored and the lines on screen
// agree. True when `text` holds a lone CR or a lone LF.
bool HasLoneLineBreak(std::string_view text);
// `text` with every lone CR and every lone LF made CR LF.
std::string WithCrLfLineBreaks(std::string_view text);
// `text` with every line break (CR LF, a lone CR, a lone LF) made LF, as other Linux programs
// expect it.
std::string WithLfLineBreaks(std::string_view text);
