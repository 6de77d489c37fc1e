#pragma once

#include <memory>

#include "components/component.h"
#include "components/memo.h"
#include "components/memory_edit_control.h"
#include "components/text_snapshot.h"

// The editor as it stands, apart from the window: a memo of its own with the editor's stored
// settings, its context menu a stand-in of the same names, its text one copy of the edit
// control's. Another thread may then write it, as it touches nothing of the window.
class TMemoSnapshot {
 public:
  explicit TMemoSnapshot(TMemo& memo);
  // The same with the text copied before, of the memo as it stands.
  TMemoSnapshot(TMemo& memo, TTextSnapshot text);
  TMemoSnapshot(const TMemoSnapshot&) = delete;
  TMemoSnapshot& operator=(const TMemoSnapshot&) = delete;

  // The copy, to be written. The text is made the editor's and goes into it at the first call, on
  // the thread that writes, so that taking the snapshot costs the window's thread one copy.
  TMemo& Memo();

 private:
  TComponent* StandIn(TComponent& menu);

  TTextSnapshot text_;
  TMemoryEditControl control_;
  bool filled_ = false;
  // A reference is written with the names of the menu and of its owner, so the stand-in menu's
  // owner bears the name of the real one's.
  TComponent menuOwner_{nullptr};
  std::unique_ptr<TMemo> memo_;
};
