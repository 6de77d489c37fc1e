#include "app/form_scaling.h"

#include <cmath>

#include "components/form.h"
#include "widgets/font_view.h"

namespace {

constexpr int DesignedPixelsPerInch = 96;
constexpr int DesignedTextHeight = 13;

int Scaled(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

void ScaleBounds(TControl& control, int numerator, int denominator) {
  control.SetBounds(Scaled(control.Left(), numerator, denominator),
                    Scaled(control.Top(), numerator, denominator),
                    Scaled(control.Width(), numerator, denominator),
                    Scaled(control.Height(), numerator, denominator));
}

}  // namespace

void ScaleToScreen(TForm& form, int pixelsPerInch) {
  if (pixelsPerInch == DesignedPixelsPerInch) return;
  form.Font().SetHeight(Scaled(form.Font().Height(), pixelsPerInch, DesignedPixelsPerInch));
  const int textHeight = TextHeight(form.Font());
  if (textHeight == DesignedTextHeight) return;
  ScaleBounds(form, textHeight, DesignedTextHeight);
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (auto* control = dynamic_cast<TControl*>(form.Components(i))) {
      ScaleBounds(*control, textHeight, DesignedTextHeight);
    }
  }
}
