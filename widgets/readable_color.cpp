#include "widgets/readable_color.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

TRgb Mix(const TRgb& from, const TRgb& to, double share) {
  const auto mix = [share](int a, int b) {
    return static_cast<int>(std::lround(a + (b - a) * share));
  };
  return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

}  // namespace

double RelativeLuminance(const TRgb& color) {
  return 0.2126 * Linear(color.red) + 0.7152 * Linear(color.green) + 0.0722 * Linear(color.blue);
}

double ContrastRatio(const TRgb& a, const TRgb& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TRgb ReadableOn(const TRgb& text, const TRgb& background) {
  if (ContrastRatio(text, background) >= ReadableContrast) return text;
  // Towards white or black, whichever stands out more from the background; either reaches at
  // least 4.58 on any background.
  constexpr TRgb White{255, 255, 255}, Black{0, 0, 0};
  const TRgb target =
      ContrastRatio(White, background) >= ContrastRatio(Black, background) ? White : Black;
  // The luminance moves one way as the share grows: the least share that is readable.
  double low = 0, high = 1;
  for (int step = 0; step < 20; ++step) {
    const double share = (low + high) / 2;
    (ContrastRatio(Mix(text, target, share), background) >= ReadableContrast ? high : low) = share;
  }
  return Mix(text, target, high);
}
