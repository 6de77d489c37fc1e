#include "app/main_form.h"

#include "app/error_box.h"
#include "app/form_scaling.h"
#include "components/screen.h"

std::unique_ptr<TForm1> CreateMainForm() {
  auto form = std::make_unique<TForm1>(nullptr);
  ScaleToScreen(*form, Screen().PixelsPerInch());
  try {
    form->FormCreate(form.get());
  } catch (...) {
    ShowStandardErrorBox(std::current_exception());
  }
  return form;
}
