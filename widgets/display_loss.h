#pragma once

#include <functional>

// Where GDK would end the process at once when the connection to the display (X11 or Wayland) is
// lost, it runs `lastWords` first and then ends the process with the status that returns. Null
// hands the loss back to GDK. On other displays this does nothing.
void OnDisplayLost(std::function<int()> lastWords);
