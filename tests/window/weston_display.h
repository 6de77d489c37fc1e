#pragma once

// Gives the process a headless Wayland compositor (weston) of its own, with a runtime folder of
// its own; WAYLAND_DISPLAY then names it and GDK uses it. The compositor ends with the process,
// as the virtual X display does.
void StartHeadlessWeston();
