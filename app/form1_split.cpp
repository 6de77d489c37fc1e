#include "app/form1_split.h"

#include <cmath>
#include <optional>

#include "app/Unit1.h"
#include "persistence/user_preferences.h"

namespace {

constexpr char ShareKey[] = "SplitShare";

std::optional<double> RememberedShare() {
  const double share = TUserPreferences::Current().Number(ShareKey, NAN);
  if (std::isnan(share)) return std::nullopt;
  return share;
}

// The share of the window as it is designed, before anything is read.
double DesignShare(const TMemo& memo) {
  return static_cast<double>(memo.Width()) / SplitRoom(memo);
}

}  // namespace

TForm1Split::TForm1Split(TForm1& form)
    : form_(form), share_(RememberedShare(), DesignShare(*form.Memo1), form.Splitter1->MinSize()) {
  form_.Window().Layout().BeforeAligning = [this] { Fit(); };
  form_.Splitter1->OnMoved = [this] { Chosen(); };
}

TForm1Split::~TForm1Split() {
  form_.Window().Layout().BeforeAligning = nullptr;
  form_.Splitter1->OnMoved = nullptr;
}

void TForm1Split::Start() {
  share_.Start(*form_.Memo1, SplitRoom(*form_.Memo1));
}

// The parent's alignment sets the width, so the explicit bounds keep the width the user set.
void TForm1Split::Fit() {
  TMemo& memo = *form_.Memo1;
  memo.SetBoundsByAlign(memo.Left(), memo.Top(), share_.Fit(memo, SplitRoom(memo)), memo.Height());
}

void TForm1Split::Chosen() {
  const TMemo& memo = *form_.Memo1;
  TUserPreferences::Current().SetNumber(ShareKey, share_.Choose(memo.Width(), SplitRoom(memo)));
}
