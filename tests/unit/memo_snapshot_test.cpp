/*
 * Checks that a snapshot of the memo streams to the same bytes as the memo itself, and that later
 * changes to the editor do not reach it. Each case prepares a fresh editor window, takes a
 * snapshot and compares the two streams, so a property that the snapshot misses shows as a
 * difference wherever a case gives it a value of its own.
 */
#include "components/memo_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "editor_fixture.h"
#include "persistence/editor_state_file.h"

namespace {

struct TCase {
  std::string name;
  std::function<void(EditorWindow&)> setUp;
};

void AddTheTemplate(EditorWindow& w) {
  for (std::string_view line : DefaultPageTemplate) w.memo->Lines().Add(line);
}

std::vector<TCase> Cases() {
  std::vector<TCase> cases = {
      {"the editor as the window builds it", [](EditorWindow&) {}},
      {"the template", AddTheTemplate},
      {"text typed without a final line break, outside ASCII",
       [](EditorWindow& w) { w.memo->SetText("刷新\r\ncafé\r\n\r\nno break"); }},
      {"no text", [](EditorWindow& w) { w.memo->SetText(""); }},
      {"settings of every kind",
       [](EditorWindow& w) {
         // Values unlike a new memo's matter here: a property left at its default could be lost by
         // the snapshot without the streams differing.
         TMemo& m = *w.memo;
         m.Font().SetName("DejaVu Serif");
         m.Font().SetHeight(-15);
         m.Font().SetStyle({fsBold, fsStrikeOut});
         m.SetColor(clYellow);
         m.SetReadOnly(true);
         m.SetWordWrap(false);
         m.SetAlignment(taCenter);
         m.SetCursor(crHandPoint);
         m.SetHint("short|long");
         m.SetParentShowHint(false);
         m.SetShowHint(false);
         m.SetBiDiMode(bdRightToLeft);
         m.SetCtl3D(false);
         m.SetImeName("an input method");
         m.SetTag(42);
         m.SetAnchors({akTop, akRight});
         m.SetAlignWithMargins(true);
         m.Margins().SetBottom(0);
         m.Constraints().SetMinWidth(20);
         m.SetMaxLength(100);
         m.SetPopupMenu(nullptr);
       }},
      {"bounds set by the alignment, apart from the explicit ones",
       [](EditorWindow& w) {
         w.memo->SetBoundsByAlign(0, 0, 289, 500);
         // The width is set by hand between two alignments, so the last aligned height (420) comes
         // from another call than the width (180).
         w.memo->SetWidth(180);
         w.memo->SetBoundsByAlign(0, 0, 180, 420);
       }},
      {"aligned to the client area",
       [](EditorWindow& w) {
         w.memo->SetAlign(alClient);
         w.memo->SetBounds(3, 0, 528, 303);
       }},
      {"the form's font followed again", [](EditorWindow& w) { w.memo->SetParentFont(true); }},
  };
  for (const auto& entry : std::filesystem::directory_iterator(BRAMBLEBY_TEST_DATA "/seeds")) {
    // The path is copied into the function, which runs only after the loop and its directory entry
    // are gone.
    cases.push_back(
        {"read from " + entry.path().filename().string(),
         [path = entry.path()](EditorWindow& w) { ReadEditorStateFile(path, *w.memo); }});
  }
  return cases;
}

TEST(MemoSnapshotTest, WritesTheStreamThatTheEditorWrites) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    EditorWindow window;
    c.setUp(window);
    TMemoSnapshot snapshot(*window.memo);
    EXPECT_EQ(WriteStream(snapshot.Memo()), WriteStream(*window.memo));
  }
}

TEST(MemoSnapshotTest, StaysAsItWasWhenTheEditorChangesAfterwards) {
  EditorWindow window;
  // Taken before the snapshot, as the editor's own stream changes below.
  const std::string before = WriteStream(*window.memo);
  TMemoSnapshot snapshot(*window.memo);
  window.memo->Lines().Add("typed later");
  window.memo->SetWordWrap(false);
  window.memo->SetWidth(100);
  // The menu is an object outside the memo, so its new name must not show through the snapshot
  // either.
  window.popupMenu->SetName("Renamed");
  EXPECT_EQ(WriteStream(snapshot.Memo()), before);
}

}  // namespace
