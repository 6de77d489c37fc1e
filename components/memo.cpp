#include "components/memo.h"

#include "components/line_breaks.h"
#include "components/popup_menu.h"

namespace {

// The memo's lines as the edit control holds them: its text split at CR LF, without the empty
// line after a final line break.
class TMemoLines : public TStrings {
 public:
  explicit TMemoLines(TEditControl& control) : control_(control) {}

  int Count() const override {
    int count = control_.LineCount();
    return count > 0 && control_.Line(count - 1).empty() ? count - 1 : count;
  }
  std::string operator[](int index) const override { return control_.Line(index); }
  void Clear() override { control_.SetText(""); }
  void Add(std::string_view line) override {
    EndLastLine();
    control_.Append(line);
    control_.Append(LineBreak);
  }
  void AddCrLfLines(std::string_view lines) override {
    EndLastLine();
    control_.AppendCrLfText(lines);
    control_.AppendCrLfText(LineBreak);
  }
  void BeginUpdate() override {
    if (updates_++ == 0) control_.HoldRepaint();
  }
  void EndUpdate() override {
    if (--updates_ == 0) control_.ResumeRepaint();
  }
  void VisitText(const TEditControl::TTextSlices& visit) const override {
    control_.VisitText(visit);
  }

 private:
  void EndLastLine() {
    int count = control_.LineCount();
    if (count > 0 && !control_.Line(count - 1).empty()) control_.AppendCrLfText(LineBreak);
  }

  TEditControl& control_;
  int updates_ = 0;
};

}  // namespace

TMemo::TMemo(TComponent* owner, TEditControl& control)
    : TControl(owner), control_(control), lines_(std::make_unique<TMemoLines>(control)) {
  SetParentColor(false);
  constructed_ = true;
}

TMemo::~TMemo() = default;

void TMemo::SetScrollBars(TScrollStyle value) {
  Change(scrollBars_, value);
}
void TMemo::SetWordWrap(bool value) {
  Change(wordWrap_, value);
}
void TMemo::SetReadOnly(bool value) {
  Change(readOnly_, value);
}
void TMemo::SetWantTabs(bool value) {
  Change(wantTabs_, value);
}
void TMemo::SetWantReturns(bool value) {
  Change(wantReturns_, value);
}
void TMemo::SetMaxLength(int value) {
  Change(maxLength_, value);
}
void TMemo::SetCharCase(TEditCharCase value) {
  Change(charCase_, value);
}
void TMemo::SetAlignment(TAlignment value) {
  Change(alignment_, value);
}
void TMemo::SetHideSelection(bool value) {
  Change(hideSelection_, value);
}
void TMemo::SetOEMConvert(bool value) {
  Change(oemConvert_, value);
}
void TMemo::SetTabStop(bool value) {
  Change(tabStop_, value);
}
void TMemo::SetBorderStyle(TBorderStyle value) {
  Change(borderStyle_, value);
}
void TMemo::SetBevelEdges(TBevelEdges value) {
  Change(bevelEdges_, value);
}
void TMemo::SetBevelInner(TBevelCut value) {
  Change(bevelInner_, value);
}
void TMemo::SetBevelOuter(TBevelCut value) {
  Change(bevelOuter_, value);
}
void TMemo::SetBevelKind(TBevelKind value) {
  Change(bevelKind_, value);
}
void TMemo::SetImeMode(TImeMode value) {
  Change(imeMode_, value);
}
void TMemo::SetImeName(const std::string& value) {
  Change(imeName_, value);
}

void TMemo::SetPopupMenu(TPopupMenu* menu) {
  if (menu == popupMenu_) return;
  if (popupMenu_) popupMenu_->RemoveFreeNotification(*this);
  if (menu) menu->FreeNotification(*this);
  Change(popupMenu_, menu);
}

void TMemo::Loaded() {
  TControl::Loaded();
  control_.ShowSettings(*this);
}

void TMemo::SettingsChanged() {
  if (constructed_ && !Loading()) control_.ShowSettings(*this);
}

void TMemo::Notification(TComponent& dying) {
  // Only the reference is dropped: the window may be taking the edit control down too.
  if (&dying == popupMenu_) popupMenu_ = nullptr;
}
