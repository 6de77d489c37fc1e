#pragma once

// A colour as it is painted, 0 to 255 a channel.
struct TRgb {
  int red, green, blue;
  bool operator==(const TRgb&) const = default;
};

// The contrast that text needs against its background to be readable (WCAG's level AA).
constexpr double ReadableContrast = 4.5;

// WCAG's relative luminance, 0 for black to 1 for white.
double RelativeLuminance(const TRgb& color);
// WCAG's contrast ratio of two colours, 1 to 21.
double ContrastRatio(const TRgb& a, const TRgb& b);
// `text` where it is readable on `background`; otherwise `text` made lighter or darker, as
// little as will make it readable, so that it keeps its hue.
TRgb ReadableOn(const TRgb& text, const TRgb& background);
