#pragma once

// The display the window tests run on: with BRAMBLEBY_TEST_BACKEND=wayland a headless weston of
// their own, otherwise the X display (a virtual one when there is none).
void StartTestDisplay();
// True when the tests run on Wayland, where no input can be faked through the display.
bool OnWayland();
