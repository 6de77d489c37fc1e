/*
 * Keeps the forms in the order they were added, as plain pointers in one shared instance made on
 * first use.
 */
#include "components/screen.h"

#include <algorithm>

#include "components/form.h"
#include "components/same_text.h"

TForm* TScreen::FindForm(std::string_view name) const {
  return FindByName(forms_, name);
}

void TScreen::AddForm(TForm& form) {
  forms_.push_back(&form);
}

void TScreen::RemoveForm(TForm& form) {
  // A form that is not in the list is ignored.
  std::erase(forms_, &form);
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}
