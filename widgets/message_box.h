#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Gtk {
class Window;
}

// A modal message box with the error icon and one OK button. Returns once the user has answered;
// until then the application's windows take no input.
void ShowErrorMessageBox(Gtk::Window* parent, const std::string& caption, const std::string& text);

// A modal box with the warning icon that asks a question: one button for each of `answers`, the
// first of them the default (Enter). Returns the index of the answer; closing the box (Escape)
// answers with the last.
std::size_t ShowQuestionBox(Gtk::Window* parent, const std::string& caption,
                            const std::string& text, const std::vector<std::string>& answers);

// Whether one of these boxes waits for its answer now: the application's loop cannot end meanwhile.
bool MessageBoxOpen();
