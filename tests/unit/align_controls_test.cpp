/*
 * Runs AlignControls on a table of layouts in a parent 300 wide and 200 high. Each row gets fresh
 * controls, which are set up, aligned once and compared with the bounds expected. Those bounds
 * follow from the space left when top, bottom, left and right have taken theirs in that order,
 * with the client last.
 */
#include "components/align_controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

struct TBounds {
  int left, top, width, height;
  bool operator==(const TBounds&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints the four
// numbers rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const TBounds& b) {
  return out << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}

struct TChildCase {
  TAlign align;
  TBounds before;
  TBounds after;
  // A row that sets one of these last members has to spell out those before it. A constraint of 0
  // is no limit: with {60, 0, 0, 0} a control 40 wide grows to 60, and its height still fills all
  // 200.
  bool withMargins = false;
  // Minimum and maximum width, minimum and maximum height.
  int constraints[4] = {0, 0, 0, 0};
  bool visible = true;
};

struct TLayoutCase {
  const char* name;
  std::vector<TChildCase> children;
};

}  // namespace

// The children of a 300 by 200 client area, in their stacking order.
TEST(AlignControlsTest, EachAlignmentTakesItsEdgeOfTheSpaceLeft) {
  // In the margins row 3 pixels stay free on each side: the top control uses up 3 + 20 + 3 = 26,
  // so the left one begins at 26 + 3 = 29 and is 200 - 26 - 6 = 168 high. Where two share an edge,
  // their starting places decide, not their stacking order: the left control at 0 goes before the
  // one at 100.
  const TLayoutCase cases[] = {
      {"every kind, in the order top, bottom, left, right, client",
       {{alClient, {0, 0, 10, 10}, {40, 20, 210, 150}},
        {alRight, {0, 0, 50, 10}, {250, 20, 50, 150}},
        {alLeft, {0, 0, 40, 10}, {0, 20, 40, 150}},
        {alBottom, {0, 0, 10, 30}, {0, 170, 300, 30}},
        {alTop, {0, 0, 10, 20}, {0, 0, 300, 20}}}},
      {"two on one edge, the nearer first",
       {{alLeft, {100, 0, 10, 10}, {20, 0, 10, 200}},
        {alLeft, {0, 0, 20, 10}, {0, 0, 20, 200}},
        {alRight, {200, 0, 30, 10}, {240, 0, 30, 200}},
        {alRight, {280, 0, 30, 10}, {270, 0, 30, 200}}}},
      {"margins kept free around the control, on both sides",
       {{alLeft, {0, 0, 40, 10}, {3, 29, 40, 168}, true},
        {alTop, {0, 0, 10, 20}, {3, 3, 294, 20}, true},
        {alClient, {0, 0, 10, 10}, {46, 26, 254, 174}}}},
      {"constraints bind the size the alignment gives",
       {{alLeft, {0, 0, 40, 10}, {0, 0, 60, 200}, false, {60, 0, 0, 0}},
        {alRight, {0, 0, 50, 10}, {250, 0, 50, 120}, false, {0, 0, 0, 120}},
        {alClient, {0, 0, 10, 10}, {60, 0, 100, 200}, false, {0, 100, 0, 0}}}},
      {"the unaligned stay where they are, within their constraints",
       {{alNone, {10, 10, 50, 50}, {10, 10, 30, 50}, false, {0, 30, 0, 0}},
        {alCustom, {200, 100, 20, 20}, {200, 100, 20, 20}},
        {alClient, {0, 0, 10, 10}, {0, 0, 300, 200}}}},
      {"margins on every edge, then a client with margins",
       {{alClient, {0, 0, 10, 10}, {49, 29, 192, 132}, true},
        {alRight, {0, 0, 50, 10}, {247, 29, 50, 132}, true},
        {alLeft, {0, 0, 40, 10}, {3, 29, 40, 132}, true},
        {alBottom, {0, 0, 10, 30}, {3, 167, 294, 30}, true},
        {alTop, {0, 0, 10, 20}, {3, 3, 294, 20}, true}}},
      {"a limit of one pixel binds too",
       {{alLeft, {0, 0, 40, 10}, {0, 0, 1, 200}, false, {0, 1, 0, 0}},
        {alClient, {0, 0, 10, 10}, {1, 0, 299, 200}}}},
      {"a hidden control takes no room",
       {{alLeft, {0, 0, 40, 10}, {0, 0, 40, 10}, false, {0, 0, 0, 0}, false},
        {alClient, {0, 0, 10, 10}, {0, 0, 300, 200}}}},
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the children so that it outlives them: locals are destroyed in reverse
    // order.
    TControl parent(nullptr);
    parent.SetBounds(0, 0, 300, 200);
    std::vector<std::unique_ptr<TControl>> children;
    for (const TChildCase& child : c.children) {
      auto& control = *children.emplace_back(std::make_unique<TControl>(nullptr));
      control.SetParent(&parent);
      control.SetAlign(child.align);
      // The explicit bounds keep these values: a control set 50 wide with a maximum of 30 ends up
      // 30 wide, its explicit width still 50.
      control.SetBounds(child.before.left, child.before.top, child.before.width,
                        child.before.height);
      control.SetAlignWithMargins(child.withMargins);
      control.Constraints().SetMinWidth(child.constraints[0]);
      control.Constraints().SetMaxWidth(child.constraints[1]);
      control.Constraints().SetMinHeight(child.constraints[2]);
      control.Constraints().SetMaxHeight(child.constraints[3]);
      control.SetVisible(child.visible);
    }
    std::vector<TControl*> order;
    AlignControls(parent, order);
    for (std::size_t i = 0; i < children.size(); ++i) {
      const TControl& control = *children[i];
      EXPECT_EQ((TBounds{control.Left(), control.Top(), control.Width(), control.Height()}),
                c.children[i].after)
          << "child " << i;
      // The alignment leaves the bounds that were set directly as they were.
      EXPECT_EQ((TBounds{control.ExplicitLeft(), control.ExplicitTop(), control.ExplicitWidth(),
                         control.ExplicitHeight()}),
                c.children[i].before)
          << "child " << i;
    }
  }
}
