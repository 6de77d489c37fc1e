#include "components/zoom_steps.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double Steps[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// A kept zoom went through a text file: a hair off a step is that step.
constexpr double Tolerance = 1e-6;

}  // namespace

double ZoomedIn(double zoom) {
  const double* next =
      std::upper_bound(std::begin(Steps), std::end(Steps), UsableZoom(zoom) + Tolerance);
  return next == std::end(Steps) ? Steps[std::size(Steps) - 1] : *next;
}

double ZoomedOut(double zoom) {
  const double* next =
      std::lower_bound(std::begin(Steps), std::end(Steps), UsableZoom(zoom) - Tolerance);
  return next == std::begin(Steps) ? Steps[0] : *(next - 1);
}

double UsableZoom(double zoom) {
  if (!std::isfinite(zoom) || zoom <= 0) return NormalZoom;
  return std::clamp(zoom, Steps[0], Steps[std::size(Steps) - 1]);
}
