#pragma once

#include <gtkmm/application.h>
#include <gtkmm/window.h>

// Ends the application's loop. A window that a page opened (a print dialog) waits for its answer
// in a loop of its own, which would hold the program: every window but the main one (if any) is
// closed first, as if cancelled.
void QuitApplication(Gtk::Application& application, const Gtk::Window* mainWindow);
