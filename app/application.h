#pragma once

#include <gtkmm/application.h>

#include <functional>
#include <memory>
#include <string>

#include "persistence/editor_state_file.h"

class TForm1;

// The desktop entry's name, and the resource path of the compiled-in icon and the icon's name.
inline constexpr char ProgramApplicationId[] = "org.brambleby.Brambleby";

// The application object, a process of its own until RunApplication ties it to its state file;
// the icon is compiled in, and every error that escapes a handler goes to the standard error box.
Glib::RefPtr<Gtk::Application> CreateApplication();

// Builds the main window and shows it as the application's window; a read-only one never writes
// its state file (another copy does) and says so in its caption. A failure outside FormCreate
// escapes: the window could not be built.
std::unique_ptr<TForm1> ShowMainWindow(
    Gtk::Application& application, std::function<std::string()> stateFilePath = EditorStateFilePath,
    bool readOnly = false);

// The program: handles the command line, hands over to the copy that has the same state file if
// one runs (app/one_copy.h), then runs the loop until the window closes. Returns the
// exit code: 0 after a normal close or after --help or --version, 1 when the window could not be
// built, the command line was wrong or the last write at a way out failed.
int RunApplication(int argc, char* argv[]);

// Sends every error that escapes a handler to the standard error box.
void CatchEscapedErrors();
