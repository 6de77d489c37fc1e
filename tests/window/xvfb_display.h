#pragma once

// Gives the process a virtual X display (Xvfb) when it has no display at all; DISPLAY then names
// it. The server ends with the process: the web view still talks to the display while the
// process exits, so it cannot go any earlier.
void StartXvfbIfNoDisplay();
