#include "widgets/message_box.h"

#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>

namespace {

int boxesOpen = 0;

}  // namespace

void ShowErrorMessageBox(Gtk::Window* parent, const std::string& caption, const std::string& text) {
  Gtk::MessageDialog dialog(text, false, Gtk::MessageType::ERROR, Gtk::ButtonsType::OK, true);
  dialog.set_title(caption);
  if (parent) dialog.set_transient_for(*parent);
  // GTK 4 has no blocking run(): the caller expects to go on only after OK, so wait in a nested
  // loop, as a modal box on the desktop does.
  auto loop = Glib::MainLoop::create();
  dialog.signal_response().connect([&](int) { loop->quit(); });
  dialog.show();
  ++boxesOpen;
  loop->run();
  --boxesOpen;
}

bool MessageBoxOpen() {
  return boxesOpen > 0;
}
