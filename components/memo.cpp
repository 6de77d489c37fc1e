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
    if (count > 0 && !control_.Line(count - 1).empty()) control_.Append(LineBreak);
  }

  TEditControl& control_;
  int updates_ = 0;
};

}  // namespace

TMemo::TMemo(TComponent* owner, TEditControl& control)
    : TControl(owner), control_(control), lines_(std::make_unique<TMemoLines>(control)) {
  TMemo::PublishedProperties().SetDefaults(*this);
  constructed_ = true;
}

TMemo::~TMemo() = default;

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
