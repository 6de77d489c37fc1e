#pragma once

// The program: sets up the application, builds and shows the main window and runs the loop until
// the window closes. Returns the exit code: 0 after a normal close, 1 when the window could not
// be built.
int RunApplication();

// Sends every error that escapes a handler to the standard error box.
void CatchEscapedErrors();
