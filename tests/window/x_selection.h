#pragma once

#include <chrono>
#include <optional>
#include <string>

// Reads the X selection `selection` ("CLIPBOARD", "PRIMARY") as UTF-8 text once a program owns
// it, as another program pasting it does, also in pieces (INCR) when it is large; nothing when no
// answer comes within `deadline`. `display` as XOpenDisplay takes it (empty: $DISPLAY).
std::optional<std::string> ReadXSelection(const std::string& display, const char* selection,
                                          std::chrono::milliseconds deadline);
