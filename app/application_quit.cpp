#include "app/application_quit.h"

void QuitApplication(Gtk::Application& application, const Gtk::Window* mainWindow) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window != mainWindow) window->close();
  application.quit();
}
