#pragma once

// A pane's zoom, as browsers step it: a factor of its normal size, from 50 % to 300 %.

inline constexpr double NormalZoom = 1.0;

// The step after `zoom` in that direction; the last step stays where it is. A zoom between the
// steps (a kept one from another version, say) goes to the nearest step that way.
double ZoomedIn(double zoom);
double ZoomedOut(double zoom);

// `zoom` as a pane may show it: one of the steps' range, and normal for a value that is no zoom
// (not a number, not above zero).
double UsableZoom(double zoom);
