/*
 * Scales in two steps: the font by the resolution, then the bounds by how high the font's text
 * really turns out. The second ratio is measured, so it can differ from the first.
 */
#include "app/form_scaling.h"

#include "components/form.h"
#include "components/mul_div.h"
#include "widgets/font_view.h"

namespace {

constexpr int DesignedPixelsPerInch = 96;
constexpr int DesignedTextHeight = 13;

void ScaleBounds(TControl& control, int numerator, int denominator) {
  control.SetBounds(MulDiv(control.Left(), numerator, denominator),
                    MulDiv(control.Top(), numerator, denominator),
                    MulDiv(control.Width(), numerator, denominator),
                    MulDiv(control.Height(), numerator, denominator));
}

}  // namespace

void ScaleToScreen(TForm& form, int pixelsPerInch) {
  if (pixelsPerInch == DesignedPixelsPerInch) return;
  form.Font().SetHeight(MulDiv(form.Font().Height(), pixelsPerInch, DesignedPixelsPerInch));
  // Measured only after the font has its new height. A result of 26 would double the bounds: the
  // editor's width of 289 becomes 578.
  const int textHeight = TextHeight(form.Font());
  if (textHeight == DesignedTextHeight) return;
  ScaleBounds(form, textHeight, DesignedTextHeight);
  for (int i = 0; i < form.ComponentCount(); ++i) {
    // Components that are not controls give null here and are skipped.
    if (auto* control = dynamic_cast<TControl*>(form.Components(i))) {
      ScaleBounds(*control, textHeight, DesignedTextHeight);
    }
  }
}
