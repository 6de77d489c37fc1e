#pragma once

#include <sys/types.h>

#include <string>

// A headless Wayland compositor (weston) of its own, with a runtime folder of its own; it ends
// with the process at the latest, and the folder is removed then.
struct TWestonServer {
  pid_t pid;
  // For XDG_RUNTIME_DIR and WAYLAND_DISPLAY.
  std::string runtimeFolder;
  std::string socket;
};
TWestonServer StartWeston();

// Gives the process such a compositor; WAYLAND_DISPLAY then names it and GDK uses it.
void StartHeadlessWeston();
