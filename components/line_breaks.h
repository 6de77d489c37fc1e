#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The editor's text keeps every line break as CR LF, as it stores its lines: what comes in with a
// lone CR or a lone LF is made CR LF. On screen the same text has LF line breaks, as GTK and other
// Linux programs expect them; a CR there is a soft break, which cuts a long line into pieces for
// the screen alone and is no part of the text.
inline constexpr std::string_view LineBreak = "\r\n";
inline constexpr char ScreenLineBreak = '\n';
inline constexpr char SoftBreak = '\r';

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
// Appends the text that `screen` (the editor's text as the screen holds it) shows: its LFs made
// CR LF, its soft breaks left out.
void AppendShownText(std::string& out, std::string_view screen);
std::string ShownText(std::string_view screen);
