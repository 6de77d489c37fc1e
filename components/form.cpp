/*
 * Ties a window's lifetime to the screen's form list and reports caption changes.
 */
#include "components/form.h"

#include "components/screen.h"

TForm::TForm(TComponent* owner) : TControl(owner) {
  Screen().AddForm(*this);
}

TForm::~TForm() {
  Screen().RemoveForm(*this);
}

void TForm::SetCaption(const std::string& caption) {
  Change(caption_, caption);
}
