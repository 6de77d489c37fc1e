#pragma once

#include <sys/types.h>

#include <string>

// A virtual X display of its own (Xvfb) on a free display number; it ends with the process at
// the latest.
struct TXvfbServer {
  pid_t pid;
  // ":<number>", for DISPLAY.
  std::string display;
};
TXvfbServer StartXvfb();

// Gives the process a virtual X display (Xvfb) when it has no display at all; DISPLAY then names
// it. The server ends with the process: the web view still talks to the display while the
// process exits, so it cannot go any earlier.
void StartXvfbIfNoDisplay();
