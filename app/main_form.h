#pragma once

#include <memory>

#include "app/Unit1.h"

// Builds the main window as the application does: its components, scaled to the screen, then
// FormCreate. A failure inside FormCreate is shown in the standard error box and the window is
// kept with the state reached; any other failure escapes.
std::unique_ptr<TForm1> CreateMainForm(TForm1::TStateFilePath stateFilePath = EditorStateFilePath);
