/*
 * Keeps a control's bounds, alignment, parent links and inherited settings consistent, and lists
 * the values that a component stream can carry for it. Setters that report a change end in
 * Changed, which passes colour, font and the other followed settings down to the children and then
 * calls SettingsChanged. Bounds are held twice, as current and as explicit values, and the ways of
 * moving a control differ in which of the two they write. The property tables go through the
 * public accessors, so the setters' rules hold for them too.
 */
#include "components/control.h"

#include <algorithm>

namespace {

// In the order of the TAlign enumerators: the entries carry no numbers, so position alone ties a
// name to its value ("alClient" is at index 5, and alClient is 5).
constexpr std::string_view AlignIdentifiers[] = {"alNone",  "alTop",    "alBottom", "alLeft",
                                                 "alRight", "alClient", "alCustom"};
constexpr std::string_view AnchorIdentifiers[] = {"akLeft", "akTop", "akRight", "akBottom"};
constexpr std::string_view BiDiModeIdentifiers[] = {
    "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"};
constexpr std::string_view HelpTypeIdentifiers[] = {"htKeyword", "htContext"};
constexpr std::string_view DragKindIdentifiers[] = {"dkDrag", "dkDock"};
constexpr std::string_view DragModeIdentifiers[] = {"dmManual", "dmAutomatic"};
// Names are paired with values here because cursor numbers run downwards and have a gap: crIBeam
// is -4 and crSizeNESW is -6.
constexpr TIdentMapEntry CursorNames[] = {
    {"crDefault", crDefault},     {"crNone", crNone},           {"crArrow", crArrow},
    {"crCross", crCross},         {"crIBeam", crIBeam},         {"crSizeNESW", crSizeNESW},
    {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
    {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
    {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},       {"crVSplit", crVSplit},
    {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},     {"crNo", crNo},
    {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
    {"crSizeAll", crSizeAll},
};

// The cast is unchecked: `o` must be a TControl.
const TControl& AsControl(const TPersistent& o) {
  return static_cast<const TControl&>(o);
}

// The explicit bounds are written only where the control's alignment or anchors let its parent
// move it away from them, and only when they differ.
bool AlignedOr(const TControl& c, bool anchorsFree) {
  // False during reading, whatever the alignment. Otherwise any alignment but alNone is enough by
  // itself, and `anchorsFree` matters only for alNone.
  return !c.Reading() && (c.Align() != alNone || anchorsFree);
}

const TDefinedProperty ControlDefined[] = {
    {"IsControl", [](const TPersistent& o) { return AsControl(o).IsControl(); },
     Accessors<&TControl::IsControl, &TControl::SetIsControl>()},
    {"ExplicitLeft",
     [](const TPersistent& o) {
       const TControl& c = AsControl(o);
       return AlignedOr(c, !c.Anchors().Contains(akLeft)) && c.ExplicitLeft() != c.Left();
     },
     Accessors<&TControl::ExplicitLeft, &TControl::SetExplicitLeft>()},
    {"ExplicitTop",
     [](const TPersistent& o) {
       const TControl& c = AsControl(o);
       return AlignedOr(c, !c.Anchors().Contains(akTop)) && c.ExplicitTop() != c.Top();
     },
     Accessors<&TControl::ExplicitTop, &TControl::SetExplicitTop>()},
    {"ExplicitWidth",
     [](const TPersistent& o) {
       const TControl& c = AsControl(o);
       // Only both anchors together let the parent change the width. A control set to 100 and
       // since stretched to 140 has its ExplicitWidth of 100 written; with akLeft alone and alNone
       // it would not.
       bool stretched = c.Anchors().Contains(akLeft) && c.Anchors().Contains(akRight);
       return AlignedOr(c, stretched) && c.ExplicitWidth() != c.Width();
     },
     Accessors<&TControl::ExplicitWidth, &TControl::SetExplicitWidth>()},
    {"ExplicitHeight",
     [](const TPersistent& o) {
       const TControl& c = AsControl(o);
       bool stretched = c.Anchors().Contains(akTop) && c.Anchors().Contains(akBottom);
       return AlignedOr(c, stretched) && c.ExplicitHeight() != c.Height();
     },
     Accessors<&TControl::ExplicitHeight, &TControl::SetExplicitHeight>()},
    {"DesignSize",
     [](const TPersistent& o) {
       const TControl& c = AsControl(o);
       for (int i = 0; i < c.ControlCount(); ++i) {
         const TControl& child = *c.Controls(i);
         // One unaligned child with anchors other than left and top is enough, since its place
         // depends on the size of this control. Only direct children are looked at.
         if (child.Align() == alNone && child.Anchors() != TAnchors{akLeft, akTop}) return true;
       }
       return false;
     },
     // Nothing here places a control's children by the size it was designed at: a stored design
     // size is read and dropped.
     TPairAccess{[](const TPersistent& o) {
                   return std::pair{AsControl(o).ClientWidth(), AsControl(o).ClientHeight()};
                 },
                 [](TPersistent&, std::pair<int, int>) {}}},
};

// Hands out the control's own margins object, so the row needs no setter: changes are made in
// place and reach the control through the margins' OnChange.
TPersistent& MarginsOf(TPersistent& o) {
  return static_cast<TControl&>(o).Margins();
}

// Hint windows are not components of this program, so a control never holds one.
const TReferenceAccess CustomHintAccess{[](const TPersistent&) -> TComponent* { return nullptr; },
                                        [](TPersistent&, TComponent*) {},
                                        [](const TComponent&) { return false; }};

const TPropertyInfo ControlRows[] = {
    {"AlignWithMargins", false, nullptr,
     Accessors<&TControl::AlignWithMargins, &TControl::SetAlignWithMargins>()},
    {"Left", {}, nullptr, Accessors<&TControl::Left, &TControl::SetLeft>()},
    {"Top", {}, nullptr, Accessors<&TControl::Top, &TControl::SetTop>()},
    {"Width", {}, nullptr, Accessors<&TControl::Width, &TControl::SetWidth>()},
    {"Height", {}, nullptr, Accessors<&TControl::Height, &TControl::SetHeight>()},
    {"Cursor", crDefault, nullptr, Accessors<&TControl::Cursor, &TControl::SetCursor>(CursorType)},
    {"Hint", {}, nullptr, Accessors<&TControl::Hint, &TControl::SetHint>()},
    {"HelpType", htContext, nullptr,
     Accessors<&TControl::HelpType, &TControl::SetHelpType>(HelpTypeType)},
    {"HelpKeyword", {}, nullptr, Accessors<&TControl::HelpKeyword, &TControl::SetHelpKeyword>()},
    {"HelpContext", 0, nullptr, Accessors<&TControl::HelpContext, &TControl::SetHelpContext>()},
    {"Margins", {}, nullptr, TObjectAccess{MarginsOf}},
    {"CustomHint", {}, nullptr, CustomHintAccess},
    {"ParentCustomHint", true, nullptr,
     Accessors<&TControl::ParentCustomHint, &TControl::SetParentCustomHint>()},
};

}  // namespace

const TTypeInfo AlignType{AlignIdentifiers};
const TTypeInfo AnchorsType{AnchorIdentifiers};
const TTypeInfo BiDiModeType{BiDiModeIdentifiers};
const TTypeInfo HelpTypeType{HelpTypeIdentifiers};
const TTypeInfo DragKindType{DragKindIdentifiers};
const TTypeInfo DragModeType{DragModeIdentifiers};
const TTypeInfo CursorType{.names = CursorNames, .min = -32768, .max = 32767};
const TTypeInfo TabOrderType{.min = -1, .max = 32767};

const TPropertyTable ControlProperties{ControlRows, &ComponentProperties};

// A control aligned to an edge gets that edge and the two sides next to it, so alTop leaves out
// akBottom; alClient gets all four.
TAnchors AnchorsOf(TAlign align) {
  switch (align) {
    case alTop:
      return {akLeft, akTop, akRight};
    case alBottom:
      return {akLeft, akRight, akBottom};
    case alLeft:
      return {akLeft, akTop, akBottom};
    case alRight:
      return {akRight, akTop, akBottom};
    case alClient:
      return {akLeft, akTop, akRight, akBottom};
    // Both share the result after the switch, which also serves a number outside the enumeration.
    case alNone:
    case alCustom:
      break;
  }
  return {akLeft, akTop};
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
  ControlProperties.SetDefaults(*this);
  font_.OnChange = [this] {
    // FollowParent assigns the parent's font through this same handler. Without this test that
    // copy would count as a direct change and turn ParentFont off.
    if (followingParent_) return;
    parentFont_ = false;
    Changed();
  };
  margins_.OnChange = [this] { Changed(); };
  constraints_.OnChange = [this] { Changed(); };
}

TControl::~TControl() {
  // Children are detached, not deleted. SetParent(nullptr) is no substitute here, because it would
  // erase from controls_ while this loop runs over it.
  for (TControl* child : controls_) child->parent_ = nullptr;
  if (parent_) std::erase(parent_->controls_, this);
}

void TControl::SetLeft(int left) {
  SetOneBound(explicitLeft_, left, left, top_, width_, height_);
}
void TControl::SetTop(int top) {
  SetOneBound(explicitTop_, top, left_, top, width_, height_);
}
void TControl::SetWidth(int width) {
  SetOneBound(explicitWidth_, width, left_, top_, width, height_);
}
void TControl::SetHeight(int height) {
  SetOneBound(explicitHeight_, height, left_, top_, width_, height);
}

// While the control is being read, a bound from the stream is its explicit bound too and leaves
// the other three alone; otherwise it is a direct change, which refreshes all four.
void TControl::SetOneBound(int& explicitBound, int value, int left, int top, int width,
                           int height) {
  if (Reading()) {
    // Only this one bound is recorded, so the result does not depend on which of the four the
    // stream has already delivered.
    explicitBound = value;
    MoveTo(left, top, width, height);
  } else {
    // The other three explicit bounds take the current values: if alignment stretched a control
    // from 100 to 300 wide, SetLeft(5) makes its explicit width 300.
    SetBounds(left, top, width, height);
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Written before MoveTo, which returns early when the current bounds stay the same; the explicit
  // ones must be refreshed even then, and SettingsChanged must find them up to date.
  explicitLeft_ = left;
  explicitTop_ = top;
  explicitWidth_ = width;
  explicitHeight_ = height;
  MoveTo(left, top, width, height);
}

void TControl::SetBoundsByAlign(int left, int top, int width, int height) {
  MoveTo(left, top, width, height);
}

void TControl::MoveTo(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  // Replaces whatever anchors were set before, so anchors of one's own must be set after the
  // alignment. Setting the same alignment again returns above and keeps them.
  anchors_ = AnchorsOf(align);
  Changed();
}

void TControl::SetParent(TControl* parent) {
  if (parent == parent_) return;
  // The old parent's list must be updated while parent_ still points to it. The new parent gets
  // the control at the end of its list; with nullptr the control is only detached and keeps the
  // values it last followed.
  if (parent_) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_) parent_->controls_.push_back(this);
  FollowParent();
  Changed();
}

void TControl::GetChildren(const std::function<void(TComponent&)>& visit, const TComponent& root) {
  // Children with another owner are skipped, and so is what lies below them: the visit goes one
  // level deep, in the order of controls_.
  for (TControl* child : controls_)
    if (child->Owner() == &root) visit(*child);
}

const TPropertyTable& TControl::PublishedProperties() const {
  return ControlProperties;
}

std::span<const TDefinedProperty> TControl::DefinedProperties() const {
  return ControlDefined;
}

void TControl::Changed() {
  // Each child copies first and passes the change on only if something differed. After a colour
  // change on a form, a panel with ParentColor on takes it and updates its own children; a panel
  // with it off stops the change there. Children are notified before this control.
  for (TControl* child : controls_)
    if (child->FollowParent()) child->Changed();
  SettingsChanged();
}

void TControl::SetParentSwitch(bool& parentSwitch, bool value) {
  if (parentSwitch == value) return;
  parentSwitch = value;
  // Switching on takes the parent's value at once; switching off leaves the value as it is.
  // Without a parent nothing is copied until SetParent supplies one.
  FollowParent();
  Changed();
}

// Does not report the change itself: the callers do, so several copied settings lead to a single
// Changed.
bool TControl::FollowParent() {
  if (!parent_) return false;
  bool changed = false;
  auto follow = [&changed](bool on, auto& field, const auto& value) {
    if (!on || field == value) return;
    field = value;
    changed = true;
  };
  follow(parentColor_, color_, parent_->color_);
  follow(parentShowHint_, showHint_, parent_->showHint_);
  follow(parentBiDiMode_, biDiMode_, parent_->biDiMode_);
  follow(parentCtl3D_, ctl3D_, parent_->ctl3D_);
  follow(parentDoubleBuffered_, doubleBuffered_, parent_->doubleBuffered_);
  if (parentFont_ && !(font_ == parent_->font_)) {
    // Raised only around Assign, so the font's OnChange leaves the switch on and does not report
    // in the middle of the copying.
    followingParent_ = true;
    font_.Assign(parent_->font_);
    followingParent_ = false;
    changed = true;
  }
  return changed;
}
