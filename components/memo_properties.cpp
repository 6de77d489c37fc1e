#include "components/memo.h"
#include "components/popup_menu.h"

namespace {

constexpr std::string_view AlignmentIdentifiers[] = {"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::string_view BevelCutIdentifiers[] = {"bvNone", "bvLowered", "bvRaised", "bvSpace"};
constexpr std::string_view BevelEdgeIdentifiers[] = {"beLeft", "beTop", "beRight", "beBottom"};
constexpr std::string_view BevelKindIdentifiers[] = {"bkNone", "bkTile", "bkSoft", "bkFlat"};
constexpr std::string_view BorderStyleIdentifiers[] = {"bsNone", "bsSingle"};
constexpr std::string_view EditCharCaseIdentifiers[] = {"ecNormal", "ecUpperCase", "ecLowerCase"};
constexpr std::string_view ImeModeIdentifiers[] = {
    "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha",   "imAlpha",
    "imHira",    "imSKata", "imKata", "imChinese",  "imSHanguel", "imHanguel"};
constexpr std::string_view ScrollStyleIdentifiers[] = {"ssNone", "ssHorizontal", "ssVertical",
                                                       "ssBoth"};

}  // namespace

const TTypeInfo AlignmentType{"TAlignment", AlignmentIdentifiers};
const TTypeInfo BevelCutType{"TBevelCut", BevelCutIdentifiers};
const TTypeInfo BevelEdgesType{"TBevelEdges", BevelEdgeIdentifiers};
const TTypeInfo BevelKindType{"TBevelKind", BevelKindIdentifiers};
const TTypeInfo BorderStyleType{"TBorderStyle", BorderStyleIdentifiers};
const TTypeInfo EditCharCaseType{"TEditCharCase", EditCharCaseIdentifiers};
const TTypeInfo ImeModeType{"TImeMode", ImeModeIdentifiers};
const TTypeInfo ScrollStyleType{"TScrollStyle", ScrollStyleIdentifiers};

namespace {

using K = TPropertyKind;

const TMemo& AsMemo(const TPersistent& o) {
  return static_cast<const TMemo&>(o);
}
TMemo& AsMemo(TPersistent& o) {
  return static_cast<TMemo&>(o);
}

constexpr std::int64_t Bits(TAnchors set) {
  return set.Bits();
}
constexpr std::int64_t Bits(TBevelEdges set) {
  return set.Bits();
}

// The rows that follow the parent are stored only while they do not.
bool OwnBiDiMode(const TPersistent& o) {
  return !AsMemo(o).ParentBiDiMode();
}
bool OwnColor(const TPersistent& o) {
  return !AsMemo(o).ParentColor();
}
bool OwnCtl3D(const TPersistent& o) {
  return !AsMemo(o).ParentCtl3D();
}
bool OwnDoubleBuffered(const TPersistent& o) {
  return !AsMemo(o).ParentDoubleBuffered();
}
bool OwnFont(const TPersistent& o) {
  return !AsMemo(o).ParentFont();
}
bool OwnShowHint(const TPersistent& o) {
  return !AsMemo(o).ParentShowHint();
}
bool AnchorsNotByAlign(const TPersistent& o) {
  return AsMemo(o).Anchors() != AnchorsOf(AsMemo(o).Align());
}

constexpr TEventAccess Event{};

// Hint windows are not components of this program, so the memo never holds one.
const TReferenceAccess CustomHintAccess{[](const TPersistent&) -> TComponent* { return nullptr; },
                                        [](TPersistent&, TComponent*) {},
                                        [](const TComponent&) { return false; }};

const TReferenceAccess PopupMenuAccess{
    [](const TPersistent& o) -> TComponent* { return AsMemo(o).PopupMenu(); },
    [](TPersistent& o, TComponent* c) { AsMemo(o).SetPopupMenu(static_cast<TPopupMenu*>(c)); },
    [](const TComponent& c) { return dynamic_cast<const TPopupMenu*>(&c) != nullptr; }};

const TPropertyInfo MemoProperties[] = {
    {"Name", K::Text, &TextType, {}, NeverStored, Text<&TComponent::Name, &TComponent::SetName>()},
    {"Tag", K::Integer, &IntegerType, 0, nullptr, Ordinal<&TComponent::Tag, &TComponent::SetTag>()},
    {"AlignWithMargins", K::Enumeration, &BooleanType, false, nullptr,
     Ordinal<&TControl::AlignWithMargins, &TControl::SetAlignWithMargins>()},
    {"Left", K::Integer, &IntegerType, {}, nullptr, Ordinal<&TControl::Left, &TControl::SetLeft>()},
    {"Top", K::Integer, &IntegerType, {}, nullptr, Ordinal<&TControl::Top, &TControl::SetTop>()},
    {"Width",
     K::Integer,
     &IntegerType,
     {},
     nullptr,
     Ordinal<&TControl::Width, &TControl::SetWidth>()},
    {"Height",
     K::Integer,
     &IntegerType,
     {},
     nullptr,
     Ordinal<&TControl::Height, &TControl::SetHeight>()},
    {"Cursor", K::Integer, &CursorType, crDefault, nullptr,
     Ordinal<&TControl::Cursor, &TControl::SetCursor>()},
    {"Hint", K::Text, &TextType, {}, nullptr, Text<&TControl::Hint, &TControl::SetHint>()},
    {"HelpType", K::Enumeration, &HelpTypeType, htContext, nullptr,
     Ordinal<&TControl::HelpType, &TControl::SetHelpType>()},
    {"HelpKeyword",
     K::Text,
     &TextType,
     {},
     nullptr,
     Text<&TControl::HelpKeyword, &TControl::SetHelpKeyword>()},
    {"HelpContext", K::Integer, &IntegerType, 0, nullptr,
     Ordinal<&TControl::HelpContext, &TControl::SetHelpContext>()},
    {"Margins", K::Object, nullptr, {}, nullptr, TObjectAccess{[](TPersistent& o) -> TPersistent& {
       return AsMemo(o).Margins();
     }}},
    {"CustomHint", K::Reference, nullptr, {}, nullptr, CustomHintAccess},
    {"ParentCustomHint", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TControl::ParentCustomHint, &TControl::SetParentCustomHint>()},
    {"TabStop", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TMemo::TabStop, &TMemo::SetTabStop>()},
    {"Align", K::Enumeration, &AlignType, alNone, nullptr,
     Ordinal<&TControl::Align, &TControl::SetAlign>()},
    {"Alignment", K::Enumeration, &AlignmentType, taLeftJustify, nullptr,
     Ordinal<&TMemo::Alignment, &TMemo::SetAlignment>()},
    {"Anchors", K::Set, &AnchorsType, Bits({akLeft, akTop}), AnchorsNotByAlign,
     Ordinal<&TControl::Anchors, &TControl::SetAnchors>()},
    {"BevelEdges", K::Set, &BevelEdgesType, Bits({beLeft, beTop, beRight, beBottom}), nullptr,
     Ordinal<&TMemo::BevelEdges, &TMemo::SetBevelEdges>()},
    {"BevelInner", K::Enumeration, &BevelCutType, bvRaised, nullptr,
     Ordinal<&TMemo::BevelInner, &TMemo::SetBevelInner>()},
    {"BevelKind", K::Enumeration, &BevelKindType, bkNone, nullptr,
     Ordinal<&TMemo::BevelKind, &TMemo::SetBevelKind>()},
    {"BevelOuter", K::Enumeration, &BevelCutType, bvLowered, nullptr,
     Ordinal<&TMemo::BevelOuter, &TMemo::SetBevelOuter>()},
    {"BiDiMode",
     K::Enumeration,
     &BiDiModeType,
     {},
     OwnBiDiMode,
     Ordinal<&TControl::BiDiMode, &TControl::SetBiDiMode>()},
    {"BorderStyle", K::Enumeration, &BorderStyleType, bsSingle, nullptr,
     Ordinal<&TMemo::BorderStyle, &TMemo::SetBorderStyle>()},
    {"CharCase", K::Enumeration, &EditCharCaseType, ecNormal, nullptr,
     Ordinal<&TMemo::CharCase, &TMemo::SetCharCase>()},
    {"Color", K::Integer, &ColorType, clWindow, OwnColor,
     Ordinal<&TControl::Color, &TControl::SetColor>()},
    {"Constraints",
     K::Object,
     nullptr,
     {},
     nullptr,
     TObjectAccess{[](TPersistent& o) -> TPersistent& { return AsMemo(o).Constraints(); }}},
    {"Ctl3D",
     K::Enumeration,
     &BooleanType,
     {},
     OwnCtl3D,
     Ordinal<&TControl::Ctl3D, &TControl::SetCtl3D>()},
    {"DoubleBuffered",
     K::Enumeration,
     &BooleanType,
     {},
     OwnDoubleBuffered,
     Ordinal<&TControl::DoubleBuffered, &TControl::SetDoubleBuffered>()},
    {"DragCursor", K::Integer, &CursorType, crDrag, nullptr,
     Ordinal<&TControl::DragCursor, &TControl::SetDragCursor>()},
    {"DragKind", K::Enumeration, &DragKindType, dkDrag, nullptr,
     Ordinal<&TControl::DragKind, &TControl::SetDragKind>()},
    {"DragMode", K::Enumeration, &DragModeType, dmManual, nullptr,
     Ordinal<&TControl::DragMode, &TControl::SetDragMode>()},
    {"Enabled", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TControl::Enabled, &TControl::SetEnabled>()},
    {"Font", K::Object, nullptr, {}, OwnFont, TObjectAccess{[](TPersistent& o) -> TPersistent& {
       return AsMemo(o).Font();
     }}},
    {"HideSelection", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TMemo::HideSelection, &TMemo::SetHideSelection>()},
    {"ImeMode", K::Enumeration, &ImeModeType, imDontCare, nullptr,
     Ordinal<&TMemo::ImeMode, &TMemo::SetImeMode>()},
    {"ImeName", K::Text, &TextType, {}, nullptr, Text<&TMemo::ImeName, &TMemo::SetImeName>()},
    {"Lines", K::Object, nullptr, {}, nullptr, TObjectAccess{[](TPersistent& o) -> TPersistent& {
       return AsMemo(o).Lines();
     }}},
    {"MaxLength", K::Integer, &IntegerType, 0, nullptr,
     Ordinal<&TMemo::MaxLength, &TMemo::SetMaxLength>()},
    {"OEMConvert", K::Enumeration, &BooleanType, false, nullptr,
     Ordinal<&TMemo::OEMConvert, &TMemo::SetOEMConvert>()},
    {"ParentBiDiMode", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>()},
    {"ParentColor", K::Enumeration, &BooleanType, false, nullptr,
     Ordinal<&TControl::ParentColor, &TControl::SetParentColor>()},
    {"ParentCtl3D", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TControl::ParentCtl3D, &TControl::SetParentCtl3D>()},
    {"ParentDoubleBuffered", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TControl::ParentDoubleBuffered, &TControl::SetParentDoubleBuffered>()},
    {"ParentFont", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TControl::ParentFont, &TControl::SetParentFont>()},
    {"ParentShowHint", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TControl::ParentShowHint, &TControl::SetParentShowHint>()},
    {"PopupMenu", K::Reference, nullptr, {}, nullptr, PopupMenuAccess},
    {"ReadOnly", K::Enumeration, &BooleanType, false, nullptr,
     Ordinal<&TMemo::ReadOnly, &TMemo::SetReadOnly>()},
    {"ScrollBars", K::Enumeration, &ScrollStyleType, ssNone, nullptr,
     Ordinal<&TMemo::ScrollBars, &TMemo::SetScrollBars>()},
    {"ShowHint",
     K::Enumeration,
     &BooleanType,
     {},
     OwnShowHint,
     Ordinal<&TControl::ShowHint, &TControl::SetShowHint>()},
    {"TabOrder", K::Integer, &TabOrderType, -1, nullptr,
     Ordinal<&TControl::TabOrder, &TControl::SetTabOrder>()},
    {"Visible", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TControl::Visible, &TControl::SetVisible>()},
    {"WantReturns", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TMemo::WantReturns, &TMemo::SetWantReturns>()},
    {"WantTabs", K::Enumeration, &BooleanType, false, nullptr,
     Ordinal<&TMemo::WantTabs, &TMemo::SetWantTabs>()},
    {"WordWrap", K::Enumeration, &BooleanType, true, nullptr,
     Ordinal<&TMemo::WordWrap, &TMemo::SetWordWrap>()},
    {"OnChange", K::Event, nullptr, {}, nullptr, Event},
    {"OnClick", K::Event, nullptr, {}, nullptr, Event},
    {"OnContextPopup", K::Event, nullptr, {}, nullptr, Event},
    {"OnDblClick", K::Event, nullptr, {}, nullptr, Event},
    {"OnDragDrop", K::Event, nullptr, {}, nullptr, Event},
    {"OnDragOver", K::Event, nullptr, {}, nullptr, Event},
    {"OnEndDock", K::Event, nullptr, {}, nullptr, Event},
    {"OnEndDrag", K::Event, nullptr, {}, nullptr, Event},
    {"OnEnter", K::Event, nullptr, {}, nullptr, Event},
    {"OnExit", K::Event, nullptr, {}, nullptr, Event},
    {"OnKeyDown", K::Event, nullptr, {}, nullptr, Event},
    {"OnKeyPress", K::Event, nullptr, {}, nullptr, Event},
    {"OnKeyUp", K::Event, nullptr, {}, nullptr, Event},
    {"OnMouseActivate", K::Event, nullptr, {}, nullptr, Event},
    {"OnMouseDown", K::Event, nullptr, {}, nullptr, Event},
    {"OnMouseEnter", K::Event, nullptr, {}, nullptr, Event},
    {"OnMouseLeave", K::Event, nullptr, {}, nullptr, Event},
    {"OnMouseMove", K::Event, nullptr, {}, nullptr, Event},
    {"OnMouseUp", K::Event, nullptr, {}, nullptr, Event},
    {"OnStartDock", K::Event, nullptr, {}, nullptr, Event},
    {"OnStartDrag", K::Event, nullptr, {}, nullptr, Event},
};

}  // namespace

std::span<const TPropertyInfo> TMemo::PublishedProperties() const {
  return MemoProperties;
}
