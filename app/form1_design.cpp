/*
 * Puts names, bounds, captions and fonts on components that the caller passes in by reference;
 * nothing is created here.
 */
#include "app/form1_design.h"

#include <string>

#include "components/form.h"
#include "components/memo.h"
#include "components/popup_menu.h"

namespace {

constexpr int F5 = 116;

}  // namespace

void DesignForm1(TForm& form) {
  form.SetName("Form1");
  // The designed widths add up across the form: editor 289, splitter 3 and panel 239 make 531, so
  // a change to one has to be matched in the others.
  form.SetBounds(0, 0, 531, 303);
  form.SetCaption("Form1");
  form.SetColor(clBtnFace);
}

void DesignControl(TControl& control, TControl& parent, const TControlDesign& design) {
  control.SetName(std::string(design.name));
  control.SetParent(&parent);
  control.SetBounds(design.left, design.top, design.width, design.height);
  control.SetAlign(design.align);
  control.SetTabOrder(design.tabOrder);
}

void DesignEditorAndMenu(TMemo& memo, TPopupMenu& menu, TMenuItem& item) {
  memo.Lines().Add("Memo1");
  menu.SetName("PopupMenu1");
  item.SetName("N1");
  item.SetCaption("刷新");
  // A bare key code means no modifiers; those would be or'ed in as bits.
  item.SetShortCut(F5);
  menu.Add(item);
  memo.SetPopupMenu(&menu);
}

void GiveEditorItsLook(TMemo& memo) {
  memo.SetScrollBars(ssBoth);
  memo.Font().SetName("Verdana");
  memo.Font().SetSize(10);
  memo.Font().SetColor(clMaroon);
}
