#pragma once

#include <gtkmm/application.h>

#include <functional>
#include <memory>
#include <string>

#include "persistence/editor_state_file.h"

class TForm1;

// The application object: every start is a process of its own, the icon is compiled in, and
// every error that escapes a handler goes to the standard error box.
Glib::RefPtr<Gtk::Application> CreateApplication();

// Builds the main window and shows it as the application's window. A failure outside FormCreate
// escapes: the window could not be built.
std::unique_ptr<TForm1> ShowMainWindow(
    Gtk::Application& application,
    std::function<std::string()> stateFilePath = EditorStateFilePath);

// The program: handles the command line, then runs the loop until the window closes. Returns the
// exit code: 0 after a normal close or after --help or --version, 1 when the window could not be
// built or the command line was wrong.
int RunApplication(int argc, char* argv[]);

// Sends every error that escapes a handler to the standard error box.
void CatchEscapedErrors();
