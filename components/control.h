#pragma once

#include <string>
#include <vector>

#include "components/color.h"
#include "components/component.h"
#include "components/font.h"
#include "components/margins.h"
#include "components/set.h"
#include "components/size_constraints.h"

enum TAlign : int { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : int { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TBiDiMode : int {
  bdLeftToRight,
  bdRightToLeft,
  bdRightToLeftNoAlign,
  bdRightToLeftReadingOnly
};
enum THelpType : int { htKeyword, htContext };
enum TDragKind : int { dkDrag, dkDock };
enum TDragMode : int { dmManual, dmAutomatic };

// A mouse cursor: 0 is the default, the system's cursors are negative.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

extern const TTypeInfo AlignType;
extern const TTypeInfo AnchorsType;
extern const TTypeInfo BiDiModeType;
extern const TTypeInfo HelpTypeType;
extern const TTypeInfo DragKindType;
extern const TTypeInfo DragModeType;
extern const TTypeInfo CursorType;
extern const TTypeInfo TabOrderType;

// From AlignWithMargins to ParentCustomHint: the rows every control publishes.
extern const TPropertyTable ControlProperties;

// The anchors that an alignment gives a control.
TAnchors AnchorsOf(TAlign align);

// The visual base: bounds within the parent, alignment, font, colour and the other settings every
// control has. Font, colour, hint display, reading direction, 3-D look and double buffering can
// follow the parent (the Parent... switches); changing one of them turns its switch off.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  const char* ClassName() const override { return "TControl"; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int ClientWidth() const { return width_; }
  int ClientHeight() const { return height_; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  // A direct change: the four explicit bounds become the new bounds.
  void SetBounds(int left, int top, int width, int height);
  // The change the parent's alignment makes: the explicit bounds stay.
  void SetBoundsByAlign(int left, int top, int width, int height);

  // The bounds last set directly (not by alignment); the writer stores them where they differ.
  int ExplicitLeft() const { return explicitLeft_; }
  int ExplicitTop() const { return explicitTop_; }
  int ExplicitWidth() const { return explicitWidth_; }
  int ExplicitHeight() const { return explicitHeight_; }
  void SetExplicitLeft(int value) { explicitLeft_ = value; }
  void SetExplicitTop(int value) { explicitTop_ = value; }
  void SetExplicitWidth(int value) { explicitWidth_ = value; }
  void SetExplicitHeight(int value) { explicitHeight_ = value; }

  TAlign Align() const { return align_; }
  // Also gives the control the anchors of the alignment.
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors) { Change(anchors_, anchors); }
  bool AlignWithMargins() const { return alignWithMargins_; }
  void SetAlignWithMargins(bool value) { Change(alignWithMargins_, value); }
  TMargins& Margins() { return margins_; }
  const TMargins& Margins() const { return margins_; }
  TSizeConstraints& Constraints() { return constraints_; }
  const TSizeConstraints& Constraints() const { return constraints_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { Change(visible_, value); }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { Change(enabled_, value); }

  TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent);
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value) { SetParentSwitch(parentFont_, value); }
  TColor Color() const { return color_; }
  void SetColor(TColor color) { SetFollowed(color_, parentColor_, color); }
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool value) { SetParentSwitch(parentColor_, value); }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value) { SetFollowed(showHint_, parentShowHint_, value); }
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool value) { SetParentSwitch(parentShowHint_, value); }
  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode value) { SetFollowed(biDiMode_, parentBiDiMode_, value); }
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool value) { SetParentSwitch(parentBiDiMode_, value); }
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool value) { SetFollowed(ctl3D_, parentCtl3D_, value); }
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool value) { SetParentSwitch(parentCtl3D_, value); }
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { SetFollowed(doubleBuffered_, parentDoubleBuffered_, value); }
  bool ParentDoubleBuffered() const { return parentDoubleBuffered_; }
  void SetParentDoubleBuffered(bool value) { SetParentSwitch(parentDoubleBuffered_, value); }
  bool ParentCustomHint() const { return parentCustomHint_; }
  void SetParentCustomHint(bool value) { Change(parentCustomHint_, value); }

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint) { Change(hint_, hint); }
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { Change(cursor_, cursor); }
  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor cursor) { Change(dragCursor_, cursor); }
  TDragKind DragKind() const { return dragKind_; }
  void SetDragKind(TDragKind value) { Change(dragKind_, value); }
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode value) { Change(dragMode_, value); }
  THelpType HelpType() const { return helpType_; }
  void SetHelpType(THelpType value) { Change(helpType_, value); }
  const std::string& HelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(const std::string& value) { Change(helpKeyword_, value); }
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int value) { Change(helpContext_, value); }
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int value) { Change(tabOrder_, value); }

  // A design-surface value that a component stream may carry.
  bool IsControl() const { return isControl_; }
  void SetIsControl(bool value) { isControl_ = value; }

  void GetChildren(const std::function<void(TComponent&)>& visit, const TComponent& root) override;
  const TPropertyTable& PublishedProperties() const override;
  std::span<const TDefinedProperty> DefinedProperties() const override;

 protected:
  // Called after every change of a setting (not of the bounds' explicit copies).
  virtual void SettingsChanged() {}
  // Assigns `value` and reports a change when it differs.
  template <class T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    Changed();
  }

 private:
  void Changed();
  void MoveTo(int left, int top, int width, int height);
  void SetOneBound(int& explicitBound, int value, int left, int top, int width, int height);
  // Sets a setting that can follow the parent, and turns the following off.
  template <class T>
  void SetFollowed(T& field, bool& parentSwitch, T value) {
    if (field == value && !parentSwitch) return;
    field = value;
    parentSwitch = false;
    Changed();
  }
  void SetParentSwitch(bool& parentSwitch, bool value);
  // Copies the settings whose Parent... switch is on from the parent; true if any changed.
  bool FollowParent();

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  int explicitLeft_ = 0;
  int explicitTop_ = 0;
  int explicitWidth_ = 0;
  int explicitHeight_ = 0;
  // The settings that the control publishes with a declared default (AlignWithMargins, Cursor,
  // HelpType, HelpContext, ParentCustomHint) are given it by the constructor, from their rows. The
  // others start at the values of a control that does not publish them (a form); a class that
  // publishes one gives it its row's default in its own constructor.
  TAlign align_ = alNone;
  TAnchors anchors_{akLeft, akTop};
  bool alignWithMargins_{};
  TMargins margins_;
  TSizeConstraints constraints_;
  bool visible_ = true;
  bool enabled_ = true;
  TControl* parent_ = nullptr;
  std::vector<TControl*> controls_;
  TFont font_;
  bool followingParent_ = false;
  bool parentFont_ = true;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
  bool ctl3D_ = true;
  bool parentCtl3D_ = true;
  bool doubleBuffered_ = false;
  bool parentDoubleBuffered_ = true;
  bool parentCustomHint_{};
  std::string hint_;
  TCursor cursor_{};
  TCursor dragCursor_ = crDrag;
  TDragKind dragKind_ = dkDrag;
  TDragMode dragMode_ = dmManual;
  THelpType helpType_{};
  std::string helpKeyword_;
  int helpContext_{};
  int tabOrder_ = -1;
  bool isControl_ = false;
};
