/*
 * Binds the window's and the preview's keys and builds the preview's keyboard menu, all in the
 * constructor. The menu item and its key both end in ShowInspector. The handlers capture `this`,
 * so the object has to live as long as those keys can fire.
 */
#include "app/form1_keyboard.h"

#include "app/Unit1.h"
#include "widgets/key_commands.h"
#include "widgets/short_cut.h"

namespace {

using Gdk::ModifierType;

// Glib::wrap gives the C++ wrapper of the existing web view, not a new widget, so the reference is
// good only while that view lives.
Gtk::Widget& PreviewView(TForm1& form) {
  return *Glib::wrap(GTK_WIDGET(form.WebBrowser1->View()));
}

}  // namespace

TForm1Keyboard::TForm1Keyboard(TForm1& form)
    : form_(form),
      focusChain_(form.Window(), {{form.EditControl().Widget(), form.EditControl().View()},
                                  {form.WebBrowser1->Widget(), PreviewView(form)}}) {
  inspect_.SetCaption("检查元素");
  // The same combination is bound to the window's keys below; the two have to be changed together.
  inspect_.SetShortCut('I' | ShiftBit | CtrlBit);
  inspect_.OnClick = [this] { ShowInspector(); };
  previewMenu_.Add(inspect_);

  const auto close = [this] { form_.Window().close(); };
  AddKeyCommands(form.Window(),
                 {
                     {GDK_KEY_q, ModifierType::CONTROL_MASK, close},
                     {GDK_KEY_w, ModifierType::CONTROL_MASK, close},
                     {GDK_KEY_i, ModifierType::CONTROL_MASK | ModifierType::SHIFT_MASK,
                      [this] { ShowInspector(); }},
                 });
  // A key press has no pointer position, so the menu is placed at the view's own 0, 0.
  const auto popup = [this] {
    form_.PopupMenuView().Popup(previewMenu_, PreviewView(form_), 0, 0);
  };
  AddKeyCommands(PreviewView(form), {
                                        {GDK_KEY_Menu, ModifierType(0), popup},
                                        {GDK_KEY_F10, ModifierType::SHIFT_MASK, popup},
                                    });
}

void TForm1Keyboard::ShowInspector() {
  webkit_web_inspector_show(webkit_web_view_get_inspector(form_.WebBrowser1->View()));
}
