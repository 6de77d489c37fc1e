#pragma once

#include <string>

namespace Gtk {
class Window;
}

// A modal message box with the error icon and one OK button. Returns once the user has answered;
// until then the application's windows take no input.
void ShowErrorMessageBox(Gtk::Window* parent, const std::string& caption, const std::string& text);

// Whether such a box waits for its answer now: the application's loop cannot end meanwhile.
bool MessageBoxOpen();
