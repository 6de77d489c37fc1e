/*
 * Pins down the published property tables of the memo and the menu item: which rows they have, in
 * which order, and how a row is found by name. The order matters because it is the order in which
 * properties are streamed. A walk over the table gives one string of names, so a row that is
 * missing, added or moved fails the comparison.
 */
#include "components/property_table.h"

#include <gtest/gtest.h>

#include <string>

#include "components/same_text.h"
#include "editor_fixture.h"

namespace {

// The names of an object's published properties in stream order, each followed by a space.
std::string NamesOf(const TPersistent& object) {
  std::string names;
  object.PublishedProperties().ForEach(
      [&](const TPropertyInfo& property) { (names += property.name) += ' '; });
  return names;
}

// The component's rows, then the control's, then the memo's own: the editor's 77 in stream order.
TEST(PropertyTable, TheEditorsPropertiesInStreamOrder) {
  EditorWindow window;
  // Each name is followed by a space, the last one too, so the expected text ends in one.
  EXPECT_EQ(NamesOf(*window.memo),
            "Name Tag "
            "AlignWithMargins Left Top Width Height Cursor Hint HelpType HelpKeyword HelpContext "
            "Margins CustomHint ParentCustomHint "
            "TabStop Align Alignment Anchors BevelEdges BevelInner BevelKind BevelOuter BiDiMode "
            "BorderStyle CharCase Color Constraints Ctl3D DoubleBuffered DragCursor DragKind "
            "DragMode Enabled Font HideSelection ImeMode ImeName Lines MaxLength OEMConvert "
            "ParentBiDiMode ParentColor ParentCtl3D ParentDoubleBuffered ParentFont ParentShowHint "
            "PopupMenu ReadOnly ScrollBars ShowHint TabOrder Visible WantReturns WantTabs WordWrap "
            "OnChange OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag "
            "OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseActivate OnMouseDown OnMouseEnter "
            "OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag ");
  EXPECT_EQ(NamesOf(*window.item), "Name Tag Caption ShortCut OnClick ");
}

TEST(PropertyTable, ARowIsFoundInItsOwnClassOrABaseWithoutRegardToCase) {
  EditorWindow window;
  const TPropertyTable& memo = window.memo->PublishedProperties();
  // The names are spelled in another case than their rows and come from different levels of the
  // table: "tag" is a component's row, "OnStartDrag" the memo's last.
  for (const char* name : {"tag", "LEFT", "wordwrap", "OnStartDrag"}) {
    const TPropertyInfo* row = memo.Find(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_TRUE(SameText(row->name, name)) << name;
  }
  // Each name exists in the other object's table, so a search that strayed outside the object's
  // own classes would find it.
  EXPECT_EQ(memo.Find("Caption"), nullptr);
  EXPECT_EQ(window.item->PublishedProperties().Find("Left"), nullptr);
}

}  // namespace
