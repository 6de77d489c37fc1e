#include "app/application_quit.h"

namespace {

// A dialog is answered as its close button would answer it, but left to its owner to end: the
// engine's print dialog is destroyed by the engine once its answer comes, and destroying it here
// as well would end it twice.
void CloseAsCancelled(Gtk::Window& window) {
  GObject* object = G_OBJECT(window.gobj());
  if (g_signal_lookup("response", G_OBJECT_TYPE(object)) != 0) {
    g_signal_emit_by_name(object, "response", GTK_RESPONSE_DELETE_EVENT);
    return;
  }
  window.close();
}

}  // namespace

void QuitApplication(Gtk::Application& application, const Gtk::Window* mainWindow) {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window != mainWindow) CloseAsCancelled(*window);
  application.quit();
}
