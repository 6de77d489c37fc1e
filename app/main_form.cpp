/*
 * Builds the main window and passes its ownership to the caller.
 */
#include "app/main_form.h"

#include <utility>

#include "app/error_box.h"
#include "app/form_scaling.h"
#include "components/screen.h"

std::unique_ptr<TForm1> CreateMainForm(TForm1::TStateFilePath stateFilePath) {
  auto form = std::make_unique<TForm1>(nullptr, std::move(stateFilePath));
  // Scaled before FormCreate, so bounds that FormCreate sets are not scaled again.
  ScaleToScreen(*form, Screen().PixelsPerInch());
  try {
    form->FormCreate(form.get());
  } catch (...) {
    ShowStandardErrorBox(std::current_exception());
  }
  return form;
}
