#include "widgets/message_box.h"

#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>

namespace {

int boxesOpen = 0;

// Shows the box and returns its response once the user has answered. GTK 4 has no blocking run():
// the caller expects to go on only after the answer, so this waits in a nested loop, as a modal
// box on the desktop does.
int Answer(Gtk::MessageDialog& dialog, Gtk::Window* parent, const std::string& caption) {
  dialog.set_title(caption);
  if (parent) dialog.set_transient_for(*parent);
  int response = Gtk::ResponseType::NONE;
  auto loop = Glib::MainLoop::create();
  dialog.signal_response().connect([&](int answer) {
    response = answer;
    loop->quit();
  });
  dialog.show();
  ++boxesOpen;
  loop->run();
  --boxesOpen;
  return response;
}

}  // namespace

void ShowErrorMessageBox(Gtk::Window* parent, const std::string& caption, const std::string& text) {
  Gtk::MessageDialog dialog(text, false, Gtk::MessageType::ERROR, Gtk::ButtonsType::OK, true);
  Answer(dialog, parent, caption);
}

std::size_t ShowQuestionBox(Gtk::Window* parent, const std::string& caption,
                            const std::string& text, const std::vector<std::string>& answers) {
  Gtk::MessageDialog dialog(text, false, Gtk::MessageType::WARNING, Gtk::ButtonsType::NONE, true);
  for (std::size_t i = 0; i < answers.size(); ++i)
    dialog.add_button(answers[i], static_cast<int>(i));
  dialog.set_default_response(0);
  const int response = Answer(dialog, parent, caption);
  return response >= 0 ? static_cast<std::size_t>(response) : answers.size() - 1;
}

bool MessageBoxOpen() {
  return boxesOpen > 0;
}
