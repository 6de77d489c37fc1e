#pragma once

class TForm;

// Scales a window designed at 96 pixels per inch to the screen's resolution: its font height by
// the ratio of resolutions; then, when a line of that font is not 13 pixels high as designed, the
// client size and every control's bounds by the measured height over 13.
void ScaleToScreen(TForm& form, int pixelsPerInch);
