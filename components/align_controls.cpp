#include "components/align_controls.h"

#include <algorithm>

namespace {

struct TSpace {
  int left, top, right, bottom;
};

// The room a control keeps around itself: its margins when it is aligned with them.
TSpace MarginsOf(const TControl& c) {
  if (!c.AlignWithMargins()) return {0, 0, 0, 0};
  const TMargins& m = c.Margins();
  return {m.Left(), m.Top(), m.Right(), m.Bottom()};
}

// A constraint of 0 sets no limit.
int Constrained(int size, int minimum, int maximum) {
  if (maximum > 0) size = std::min(size, maximum);
  return std::max(size, minimum);
}
int ConstrainedWidth(const TControl& c, int width) {
  return Constrained(width, c.Constraints().MinWidth(), c.Constraints().MaxWidth());
}
int ConstrainedHeight(const TControl& c, int height) {
  return Constrained(height, c.Constraints().MinHeight(), c.Constraints().MaxHeight());
}

int Extent(int from, int to) {
  return std::max(0, to - from);
}

// Where a control stands along the edge it is aligned to (the one nearer the edge goes first),
// and how it is placed in the space left, with its margins `m`, taking its part of the space.
struct TAlignRule {
  TAlign align;
  int (*order)(const TControl&);
  void (*place)(TControl&, TSpace&, const TSpace& m);
};

int NoOrder(const TControl&) {
  return 0;
}

// Controls that are not aligned keep their own place; only their constraints bind them.
void KeepPlace(TControl& c, TSpace&, const TSpace&) {
  c.SetBoundsByAlign(c.Left(), c.Top(), ConstrainedWidth(c, c.Width()),
                     ConstrainedHeight(c, c.Height()));
}

constexpr TAlignRule AlignRules[] = {
    {alTop, [](const TControl& c) { return c.Top(); },
     [](TControl& c, TSpace& s, const TSpace& m) {
       const int width = ConstrainedWidth(c, Extent(s.left + m.left, s.right - m.right));
       const int height = ConstrainedHeight(c, c.Height());
       c.SetBoundsByAlign(s.left + m.left, s.top + m.top, width, height);
       s.top += m.top + height + m.bottom;
     }},
    {alBottom, [](const TControl& c) { return -(c.Top() + c.Height()); },
     [](TControl& c, TSpace& s, const TSpace& m) {
       const int width = ConstrainedWidth(c, Extent(s.left + m.left, s.right - m.right));
       const int height = ConstrainedHeight(c, c.Height());
       c.SetBoundsByAlign(s.left + m.left, s.bottom - m.bottom - height, width, height);
       s.bottom -= m.top + height + m.bottom;
     }},
    {alLeft, [](const TControl& c) { return c.Left(); },
     [](TControl& c, TSpace& s, const TSpace& m) {
       const int width = ConstrainedWidth(c, c.Width());
       const int height = ConstrainedHeight(c, Extent(s.top + m.top, s.bottom - m.bottom));
       c.SetBoundsByAlign(s.left + m.left, s.top + m.top, width, height);
       s.left += m.left + width + m.right;
     }},
    {alRight, [](const TControl& c) { return -(c.Left() + c.Width()); },
     [](TControl& c, TSpace& s, const TSpace& m) {
       const int width = ConstrainedWidth(c, c.Width());
       const int height = ConstrainedHeight(c, Extent(s.top + m.top, s.bottom - m.bottom));
       c.SetBoundsByAlign(s.right - m.right - width, s.top + m.top, width, height);
       s.right -= m.left + width + m.right;
     }},
    {alClient, NoOrder,
     [](TControl& c, TSpace& s, const TSpace& m) {
       c.SetBoundsByAlign(s.left + m.left, s.top + m.top,
                          ConstrainedWidth(c, Extent(s.left + m.left, s.right - m.right)),
                          ConstrainedHeight(c, Extent(s.top + m.top, s.bottom - m.bottom)));
     }},
    {alNone, NoOrder, KeepPlace},
    {alCustom, NoOrder, KeepPlace},
};

// Brings `order` up to date with the parent's children: gone ones leave, new ones join at the end.
void FollowChildren(const TControl& parent, std::vector<TControl*>& order) {
  std::erase_if(order, [&](const TControl* child) { return child->Parent() != &parent; });
  for (int i = 0; i < parent.ControlCount(); ++i) {
    if (std::ranges::find(order, parent.Controls(i)) == order.end()) {
      order.push_back(parent.Controls(i));
    }
  }
}

}  // namespace

void AlignControls(TControl& parent, std::vector<TControl*>& order) {
  FollowChildren(parent, order);
  TSpace space{0, 0, parent.ClientWidth(), parent.ClientHeight()};
  for (const TAlignRule& rule : AlignRules) {
    // The controls of this alignment are sorted among themselves, in the places they hold.
    std::vector<std::size_t> places;
    std::vector<TControl*> aligned;
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i]->Align() != rule.align) continue;
      places.push_back(i);
      aligned.push_back(order[i]);
    }
    std::ranges::stable_sort(aligned, [&](const TControl* a, const TControl* b) {
      return rule.order(*a) < rule.order(*b);
    });
    for (std::size_t i = 0; i < places.size(); ++i) order[places[i]] = aligned[i];
    for (TControl* child : aligned) {
      if (child->Visible()) rule.place(*child, space, MarginsOf(*child));
    }
  }
}

TPlacement PlacementOf(const TControl& c) {
  const TMargins& m = c.Margins();
  const TSizeConstraints& limits = c.Constraints();
  return {c.Left(),
          c.Top(),
          c.Width(),
          c.Height(),
          c.Align(),
          c.Visible(),
          c.AlignWithMargins(),
          {m.Left(), m.Top(), m.Right(), m.Bottom()},
          {limits.MinWidth(), limits.MaxWidth(), limits.MinHeight(), limits.MaxHeight()}};
}
