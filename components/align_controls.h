#pragma once

#include <array>
#include <vector>

#include "components/control.h"

// Places the visible children of `parent` in its client area, as their alignment says: top,
// bottom, left and right ones in turn take their edge of the space left (in the order of their
// positions along it), client ones take what remains, the others stay where they are. A control
// aligned with margins keeps them free around itself; size constraints bind every control. The
// bounds are set through SetBoundsByAlign, so the explicit bounds stay. `order` is the order of the
// last alignment, updated here: two controls at the same place keep it, so a collapsed editor stays
// left of its splitter.
void AlignControls(TControl& parent, std::vector<TControl*>& order);

// What its parent's alignment works from, of one control: the parent aligns its children again
// when it changes.
struct TPlacement {
  int left, top, width, height;
  TAlign align;
  bool visible, alignWithMargins;
  std::array<int, 4> margins, constraints;
  bool operator==(const TPlacement&) const = default;
};
TPlacement PlacementOf(const TControl& control);
