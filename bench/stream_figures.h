#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "components/edit_control.h"

// Writing and reading an editor of about 10 MB (100 000 lines) to and from memory through an edit
// control, each beside a memcpy of the editor's text: the text, not the stream, is what either
// has to move.

// 100 ASCII characters a line, or 34 Chinese ones (102 bytes of UTF-8).
std::string StreamBenchText(bool chinese);

// Writes the editor that `control` holds `text` in, into a stream that already has the room.
void WriteFigure(benchmark::State& state, TEditControl& control, const std::string& text);
// Reads the stream of `text` onto an editor over `control` that holds one line, as at a start.
void ReadFigure(benchmark::State& state, TEditControl& control, const std::string& text);

// Registers `write` and `read` for the ASCII text and then for the Chinese one, as
// "<prefix>Write/ascii", "<prefix>Read/ascii", ...; true, for a constant to keep.
using TStreamFigure = void (*)(benchmark::State& state, bool chinese);
bool RegisterStreamFigures(const std::string& prefix, TStreamFigure write, TStreamFigure read);
