/*
 * Builds a detached memo in two stages: names and settings at construction, the text at the first
 * call of Memo.
 */
#include "components/memo_snapshot.h"

#include "components/popup_menu.h"
#include "components/property_copy.h"

#include <utility>

TMemoSnapshot::TMemoSnapshot(TMemo& memo) : TMemoSnapshot(memo, memo.TextSnapshot()) {}

TMemoSnapshot::TMemoSnapshot(TMemo& memo, TTextSnapshot text)
    : text_(std::move(text)), memo_(std::make_unique<TMemo>(nullptr, control_)) {
  memo_->SetName(memo.Name());
  CopyStoredProperties(memo, *memo_, [this](TComponent& menu) { return StandIn(menu); });
}

TMemo& TMemoSnapshot::Memo() {
  // Later calls must not fill the text in again, or they would undo changes made to the copy.
  if (!filled_) {
    control_.TakeText(text_.ToString());
    filled_ = true;
  }
  return *memo_;
}

// The memo refers to nothing but its context menu.
TComponent* TMemoSnapshot::StandIn(TComponent& menu) {
  // A menu without an owner leaves menuOwner_ unnamed.
  if (menu.Owner()) menuOwner_.SetName(menu.Owner()->Name());
  auto* standIn = new TPopupMenu(&menuOwner_);
  standIn->SetName(menu.Name());
  return standIn;
}
