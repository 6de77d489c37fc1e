/*
 * Keeps an editor's settings itself and passes its text straight through to an edit control that
 * it refers to but does not own. The constructor fills the settings from the published rows and
 * only then marks the memo constructed. After that a changed setting travels from its setter
 * through SettingsChanged to the control, which gets the whole memo to read from. While the memo
 * is loading that path is closed, and Loaded makes up for it with one call.
 */
#pragma once

#include <memory>
#include <string>

#include "components/control.h"
#include "components/edit_control.h"
#include "components/set.h"
#include "components/strings.h"

// A forward declaration is enough for the pointer held here; code that uses the menu as a
// TComponent must include popup_menu.h.
class TPopupMenu;

// An enumerator's ordinal is also the index of its name in the matching table of
// memo_properties.cpp, so adding or moving one means the same change there: taCenter is 2, and
// "taCenter" stands at index 2.
enum TAlignment : int { taLeftJustify, taRightJustify, taCenter };
enum TBevelCut : int { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelEdge : int { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSet<TBevelEdge>;
enum TBevelKind : int { bkNone, bkTile, bkSoft, bkFlat };
enum TBorderStyle : int { bsNone, bsSingle };
enum TEditCharCase : int { ecNormal, ecUpperCase, ecLowerCase };
enum TImeMode : int {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
enum TScrollStyle : int { ssNone, ssHorizontal, ssVertical, ssBoth };

extern const TTypeInfo AlignmentType;
extern const TTypeInfo BevelCutType;
extern const TTypeInfo BevelEdgesType;
extern const TTypeInfo BevelKindType;
extern const TTypeInfo BorderStyleType;
extern const TTypeInfo EditCharCaseType;
extern const TTypeInfo ImeModeType;
extern const TTypeInfo ScrollStyleType;

// The multi-line editor. Its text lives in the edit control; every change of one of its settings
// (its own, its font's, its bounds, ...) is shown through the control's ShowSettings, once at the
// end while it is being loaded.
class TMemo : public TControl {
 public:
  // The control must outlive every use of the memo but not its destruction: the destructor does
  // not touch it.
  TMemo(TComponent* owner, TEditControl& control);
  ~TMemo() override;

  const char* ClassName() const override { return "TMemo"; }

  // A view of the control's text, not a copy. Its Count leaves out an empty last line: "a", CR LF,
  // "b", CR LF makes three lines in the control but counts as two here.
  TStrings& Lines() { return *lines_; }
  const TStrings& Lines() const { return *lines_; }
  // The whole text, read from the control at once.
  std::string Text() const { return control_.Text(); }
  // Takes the text now and leaves making a string of it for later, which TMemoSnapshot puts off to
  // the thread that writes.
  TTextSnapshot TextSnapshot() const { return control_.TextSnapshot(); }
  void SetText(const std::string& text) { control_.SetText(text); }

  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value) { Change(scrollBars_, value); }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value) { Change(wordWrap_, value); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { Change(readOnly_, value); }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { Change(wantTabs_, value); }
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { Change(wantReturns_, value); }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value) { Change(maxLength_, value); }
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase value) { Change(charCase_, value); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value) { Change(alignment_, value); }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value) { Change(hideSelection_, value); }
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool value) { Change(oemConvert_, value); }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value) { Change(tabStop_, value); }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value) { Change(borderStyle_, value); }
  TBevelEdges BevelEdges() const { return bevelEdges_; }
  void SetBevelEdges(TBevelEdges value) { Change(bevelEdges_, value); }
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut value) { Change(bevelInner_, value); }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value) { Change(bevelOuter_, value); }
  TBevelKind BevelKind() const { return bevelKind_; }
  void SetBevelKind(TBevelKind value) { Change(bevelKind_, value); }
  TImeMode ImeMode() const { return imeMode_; }
  void SetImeMode(TImeMode value) { Change(imeMode_, value); }
  const std::string& ImeName() const { return imeName_; }
  void SetImeName(const std::string& value) { Change(imeName_, value); }

  TPopupMenu* PopupMenu() const { return popupMenu_; }
  // Moves the free notification from the old menu to the new one, so that Notification hears of
  // the death of the menu held now. Null just clears the reference; the menu already held returns
  // early and is not registered twice.
  void SetPopupMenu(TPopupMenu* menu);

  // Ends loading and shows the settings once.
  void Loaded() override;

  const TPropertyTable& PublishedProperties() const override;

 protected:
  // Does nothing before the constructor is done or during loading, so reading twenty settings from
  // a stream costs one ShowSettings, not twenty.
  void SettingsChanged() override;
  void Notification(TComponent& dying) override;

 private:
  TEditControl& control_;
  std::unique_ptr<TStrings> lines_;
  // Stays false while the constructor applies the defaults, which keeps the control from being
  // shown a memo whose settings are only partly filled in.
  bool constructed_ = false;
  // The settings with a declared default are given it by the constructor, from their rows.
  TScrollStyle scrollBars_{};
  bool wordWrap_{};
  bool readOnly_{};
  bool wantTabs_{};
  bool wantReturns_{};
  int maxLength_{};
  TEditCharCase charCase_{};
  TAlignment alignment_{};
  bool hideSelection_{};
  bool oemConvert_{};
  bool tabStop_{};
  TBorderStyle borderStyle_{};
  TBevelEdges bevelEdges_;
  TBevelCut bevelInner_{};
  TBevelCut bevelOuter_{};
  TBevelKind bevelKind_{};
  TImeMode imeMode_{};
  std::string imeName_;
  // Not owned. Notification sets it to null when the menu dies.
  TPopupMenu* popupMenu_ = nullptr;
};
