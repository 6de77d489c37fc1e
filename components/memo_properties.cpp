/*
 * Describes the memo's published properties as data: each row ties a stream name to a declared
 * default, a rule for when the value is stored, and accessors that reach the object through its
 * getter and setter. The constructor applies the defaults of this table, and CopyStoredProperties
 * walks it, asking a row's stored rule first and then handling the value by the kind of its
 * accessors. The name tables and type objects come first because the rows point to them. Row order
 * is stream order, so moving a row changes what is written.
 */
#include "components/memo.h"
#include "components/popup_menu.h"

namespace {

// The names stand in the order of the enumerators in memo.h, as a value is held as its ordinal:
// bvRaised is 2 and its name is at index 2 of the bevel cut table. A name out of place would still
// compile but stream the wrong identifier.
constexpr std::string_view AlignmentIdentifiers[] = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::string_view BevelCutIdentifiers[] = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
// Names of the single edges; the property itself holds a set of them, so BevelEdgesType describes
// the elements.
constexpr std::string_view BevelEdgeIdentifiers[] = {"beLeft", "beTop", "beRight", "beBottom"};
constexpr std::string_view BevelKindIdentifiers[] = {"bkNone", "bkTile", "bkSoft", "bkFlat"};
constexpr std::string_view BorderStyleIdentifiers[] = {"bsNone", "bsSingle"};
constexpr std::string_view EditCharCaseIdentifiers[] = {"ecNormal", "ecUpperCase", "ecLowerCase"};
// The default of the ImeMode row, imDontCare, is ordinal 3, the fourth name here.
constexpr std::string_view ImeModeIdentifiers[] = {
    "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha",   "imAlpha",
    "imHira",    "imSKata", "imKata", "imChinese",  "imSHanguel", "imHanguel"};
constexpr std::string_view ScrollStyleIdentifiers[] = {"ssNone", "ssHorizontal", "ssVertical",
                                                       "ssBoth"};

}  // namespace

// These stand outside the unnamed namespace because memo.h declares them for other files; inside
// it they would be separate objects that merely share the names.
const TTypeInfo AlignmentType{AlignmentIdentifiers};
const TTypeInfo BevelCutType{BevelCutIdentifiers};
const TTypeInfo BevelEdgesType{BevelEdgeIdentifiers};
const TTypeInfo BevelKindType{BevelKindIdentifiers};
const TTypeInfo BorderStyleType{BorderStyleIdentifiers};
const TTypeInfo EditCharCaseType{EditCharCaseIdentifiers};
const TTypeInfo ImeModeType{ImeModeIdentifiers};
const TTypeInfo ScrollStyleType{ScrollStyleIdentifiers};

namespace {

// An unchecked cast: the object must be a control. That holds because the rows are reached only
// through the table that TMemo publishes.
const TControl& AsControl(const TPersistent& o) {
  return static_cast<const TControl&>(o);
}

// Lets a row write a set's default as a braced list, such as {akLeft, akTop}, and widens the bits
// to the integer that defaultValue holds. There is one overload for each set type, since a
// template could not deduce the set from a braced list.
constexpr std::int64_t Bits(TAnchors set) {
  return set.Bits();
}
constexpr std::int64_t Bits(TBevelEdges set) {
  return set.Bits();
}

// A row that can follow the parent is stored only while its Parent... switch is off.
template <bool (TControl::*FollowsParent)() const>
bool Own(const TPersistent& o) {
  // The switch is a template argument, so each use is a plain function that fits the row's stored
  // pointer. With ParentColor on this gives false and the Color row is skipped; with it off the
  // memo's own colour is stored.
  return !(AsControl(o).*FollowsParent)();
}
// Anchors equal to those that the alignment brings with it are not stored; only a choice that
// departs from them is.
bool AnchorsNotByAlign(const TPersistent& o) {
  return AsControl(o).Anchors() != AnchorsOf(AsControl(o).Align());
}

// Gives the control's own object, not a copy. Rows of this kind have no setter: a copy goes into
// the object and sets its properties one by one, so the object itself is never replaced.
TPersistent& ConstraintsOf(TPersistent& o) {
  return static_cast<TControl&>(o).Constraints();
}
TPersistent& FontOf(TPersistent& o) {
  return static_cast<TControl&>(o).Font();
}
// The row covers the lines as an object, but CopyStoredProperties passes over their text; whoever
// copies a memo brings the text across separately, as TMemoSnapshot does.
TPersistent& LinesOf(TPersistent& o) {
  return static_cast<TMemo&>(o).Lines();
}

const TReferenceAccess PopupMenuAccess{
    [](const TPersistent& o) -> TComponent* { return static_cast<const TMemo&>(o).PopupMenu(); },
    [](TPersistent& o, TComponent* c) {
      // Null passes through the cast as null and clears the menu. Going through SetPopupMenu also
      // registers the memo for the menu's death.
      static_cast<TMemo&>(o).SetPopupMenu(static_cast<TPopupMenu*>(c));
    },
    [](const TComponent& c) { return dynamic_cast<const TPopupMenu*>(&c) != nullptr; }};

// Shared by all the event rows below: they keep the events' names in the table but carry no value,
// so a copy has nothing to do for them.
constexpr TEventAccess Event{};

// The memo's own rows follow the control's: the properties that a control keeps to itself until a
// class publishes them take their places here.
const TPropertyInfo MemoRows[] = {
    {"TabStop", true, nullptr, Accessors<&TMemo::TabStop, &TMemo::SetTabStop>()},
    {"Align", alNone, nullptr, Accessors<&TControl::Align, &TControl::SetAlign>(AlignType)},
    {"Alignment", taLeftJustify, nullptr,
     Accessors<&TMemo::Alignment, &TMemo::SetAlignment>(AlignmentType)},
    {"Anchors", Bits({akLeft, akTop}), AnchorsNotByAlign,
     Accessors<&TControl::Anchors, &TControl::SetAnchors>(AnchorsType)},
    {"BevelEdges", Bits({beLeft, beTop, beRight, beBottom}), nullptr,
     Accessors<&TMemo::BevelEdges, &TMemo::SetBevelEdges>(BevelEdgesType)},
    {"BevelInner", bvRaised, nullptr,
     Accessors<&TMemo::BevelInner, &TMemo::SetBevelInner>(BevelCutType)},
    {"BevelKind", bkNone, nullptr,
     Accessors<&TMemo::BevelKind, &TMemo::SetBevelKind>(BevelKindType)},
    {"BevelOuter", bvLowered, nullptr,
     Accessors<&TMemo::BevelOuter, &TMemo::SetBevelOuter>(BevelCutType)},
    {"BiDiMode",
     {},
     Own<&TControl::ParentBiDiMode>,
     Accessors<&TControl::BiDiMode, &TControl::SetBiDiMode>(BiDiModeType)},
    {"BorderStyle", bsSingle, nullptr,
     Accessors<&TMemo::BorderStyle, &TMemo::SetBorderStyle>(BorderStyleType)},
    {"CharCase", ecNormal, nullptr,
     Accessors<&TMemo::CharCase, &TMemo::SetCharCase>(EditCharCaseType)},
    {"Color", clWindow, Own<&TControl::ParentColor>,
     Accessors<&TControl::Color, &TControl::SetColor>(ColorType)},
    {"Constraints", {}, nullptr, TObjectAccess{ConstraintsOf}},
    {"Ctl3D", {}, Own<&TControl::ParentCtl3D>, Accessors<&TControl::Ctl3D, &TControl::SetCtl3D>()},
    {"DoubleBuffered",
     {},
     Own<&TControl::ParentDoubleBuffered>,
     Accessors<&TControl::DoubleBuffered, &TControl::SetDoubleBuffered>()},
    {"DragCursor", crDrag, nullptr,
     Accessors<&TControl::DragCursor, &TControl::SetDragCursor>(CursorType)},
    {"DragKind", dkDrag, nullptr,
     Accessors<&TControl::DragKind, &TControl::SetDragKind>(DragKindType)},
    {"DragMode", dmManual, nullptr,
     Accessors<&TControl::DragMode, &TControl::SetDragMode>(DragModeType)},
    {"Enabled", true, nullptr, Accessors<&TControl::Enabled, &TControl::SetEnabled>()},
    {"Font", {}, Own<&TControl::ParentFont>, TObjectAccess{FontOf}},
    {"HideSelection", true, nullptr, Accessors<&TMemo::HideSelection, &TMemo::SetHideSelection>()},
    {"ImeMode", imDontCare, nullptr, Accessors<&TMemo::ImeMode, &TMemo::SetImeMode>(ImeModeType)},
    {"ImeName", {}, nullptr, Accessors<&TMemo::ImeName, &TMemo::SetImeName>()},
    {"Lines", {}, nullptr, TObjectAccess{LinesOf}},
    {"MaxLength", 0, nullptr, Accessors<&TMemo::MaxLength, &TMemo::SetMaxLength>()},
    {"OEMConvert", false, nullptr, Accessors<&TMemo::OEMConvert, &TMemo::SetOEMConvert>()},
    {"ParentBiDiMode", true, nullptr,
     Accessors<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>()},
    {"ParentColor", false, nullptr, Accessors<&TControl::ParentColor, &TControl::SetParentColor>()},
    {"ParentCtl3D", true, nullptr, Accessors<&TControl::ParentCtl3D, &TControl::SetParentCtl3D>()},
    {"ParentDoubleBuffered", true, nullptr,
     Accessors<&TControl::ParentDoubleBuffered, &TControl::SetParentDoubleBuffered>()},
    {"ParentFont", true, nullptr, Accessors<&TControl::ParentFont, &TControl::SetParentFont>()},
    {"ParentShowHint", true, nullptr,
     Accessors<&TControl::ParentShowHint, &TControl::SetParentShowHint>()},
    {"PopupMenu", {}, nullptr, PopupMenuAccess},
    {"ReadOnly", false, nullptr, Accessors<&TMemo::ReadOnly, &TMemo::SetReadOnly>()},
    {"ScrollBars", ssNone, nullptr,
     Accessors<&TMemo::ScrollBars, &TMemo::SetScrollBars>(ScrollStyleType)},
    {"ShowHint",
     {},
     Own<&TControl::ParentShowHint>,
     Accessors<&TControl::ShowHint, &TControl::SetShowHint>()},
    {"TabOrder", -1, nullptr, Accessors<&TControl::TabOrder, &TControl::SetTabOrder>(TabOrderType)},
    {"Visible", true, nullptr, Accessors<&TControl::Visible, &TControl::SetVisible>()},
    {"WantReturns", true, nullptr, Accessors<&TMemo::WantReturns, &TMemo::SetWantReturns>()},
    {"WantTabs", false, nullptr, Accessors<&TMemo::WantTabs, &TMemo::SetWantTabs>()},
    {"WordWrap", true, nullptr, Accessors<&TMemo::WordWrap, &TMemo::SetWordWrap>()},
    {"OnChange", {}, nullptr, Event},
    {"OnClick", {}, nullptr, Event},
    {"OnContextPopup", {}, nullptr, Event},
    {"OnDblClick", {}, nullptr, Event},
    {"OnDragDrop", {}, nullptr, Event},
    {"OnDragOver", {}, nullptr, Event},
    {"OnEndDock", {}, nullptr, Event},
    {"OnEndDrag", {}, nullptr, Event},
    {"OnEnter", {}, nullptr, Event},
    {"OnExit", {}, nullptr, Event},
    {"OnKeyDown", {}, nullptr, Event},
    {"OnKeyPress", {}, nullptr, Event},
    {"OnKeyUp", {}, nullptr, Event},
    {"OnMouseActivate", {}, nullptr, Event},
    {"OnMouseDown", {}, nullptr, Event},
    {"OnMouseEnter", {}, nullptr, Event},
    {"OnMouseLeave", {}, nullptr, Event},
    {"OnMouseMove", {}, nullptr, Event},
    {"OnMouseUp", {}, nullptr, Event},
    {"OnStartDock", {}, nullptr, Event},
    {"OnStartDrag", {}, nullptr, Event},
};

// In the rows, {} as the default means that none is declared, which is not the same as 0 or false:
// MaxLength declares 0, Font declares nothing. A declared default is also what the constructor
// gives a new memo, so changing one changes what a stream without that property reads as.
const TPropertyTable MemoProperties{MemoRows, &ControlProperties};

}  // namespace

// One table serves all memos. As this is virtual, code holding only a TPersistent still gets the
// memo's rows.
const TPropertyTable& TMemo::PublishedProperties() const {
  return MemoProperties;
}
