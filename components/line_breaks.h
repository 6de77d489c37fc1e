#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The editor keeps every line break as CR LF: in its edit control, on screen and in the lines it
// stores, so that the lines stored and the lines shown agree. What comes in with a lone CR or a
// lone LF is made CR LF; what goes out to other programs gets LF, as Linux programs expect it.
inline constexpr std::string_view LineBreak = "\r\n";

// The line breaks in `text`.
std::size_t LineBreakCount(std::string_view text);
// Whether a cut at `at` would part the CR of a line break from its LF.
bool PartsLineBreak(std::string_view text, std::size_t at);
// Whether `text` holds a lone CR or a lone LF.
bool HasLoneLineBreak(std::string_view text);
// `text` with every lone CR and every lone LF made CR LF.
std::string WithCrLfLineBreaks(std::string_view text);
// `text` with every line break (CR LF, a lone CR, a lone LF) made LF.
std::string WithLfLineBreaks(std::string_view text);
