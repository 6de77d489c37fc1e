/*
 * Turns a popup menu into a GTK popover over a host layout. Popup builds the model afresh on each
 * call: an item given to Bind triggers its named action, the others get an action in the "popup"
 * group that clicks them. Bindings are looked up by the item's address, so they must be made
 * before the menu opens.
 */
#include "widgets/popup_menu_view.h"

#include <giomm/menu.h>

#include "components/popup_menu.h"
#include "widgets/align_layout.h"
#include "widgets/short_cut.h"

namespace {

constexpr char ActionGroup[] = "popup";

// A caption as the menu shows it: no letter is made an access key.
Glib::ustring MenuLabel(const std::string& caption) {
  // GTK reads a single underscore as an access key mark, so "a_b" becomes "a__b".
  Glib::ustring label;
  for (char c : caption) {
    if (c == '_') label += '_';
    label += c;
  }
  return label;
}

std::string ActionName(int index) {
  return "item" + std::to_string(index);
}

}  // namespace

TPopupMenuView::TPopupMenuView(TAlignLayout& host)
    : host_(host), actions_(Gio::SimpleActionGroup::create()) {
  popover_.set_has_arrow(false);
  popover_.set_halign(Gtk::Align::START);
  host_.AddPopover(popover_);
  host_.insert_action_group(ActionGroup, actions_);
}

TPopupMenuView::~TPopupMenuView() {
  // Disconnected first, so that taking the popover down cannot send the focus to a widget.
  focusBack_.disconnect();
  host_.Remove(popover_);
}

void TPopupMenuView::Bind(const TMenuItem& item, std::string action, std::string accelerator) {
  bound_[&item] = {std::move(action), std::move(accelerator)};
}

void TPopupMenuView::Popup(const TPopupMenu& menu, Gtk::Widget& widget, double x, double y) {
  auto model = Gio::Menu::create();
  // The actions of the last menu refer to its items and reuse the same names, so they go before
  // new ones are added.
  for (const auto& name : actions_->list_actions()) actions_->remove_action(name);
  for (int i = 0; i < menu.Count(); ++i) {
    TMenuItem& item = *menu.Items(i);
    const auto bound = bound_.find(&item);
    std::string accelerator = AcceleratorOf(item.ShortCut());
    std::string action = std::string(ActionGroup) + "." + ActionName(i);
    if (bound != bound_.end()) {
      action = bound->second.action;
      accelerator = bound->second.accelerator;
    } else {
      // The item is captured by reference and must live as long as this action can be triggered.
      actions_->add_action(ActionName(i), [&item] { item.Click(); });
    }
    auto entry = Gio::MenuItem::create(MenuLabel(item.Caption()), action);
    if (!accelerator.empty())
      entry->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(accelerator));
    model->append_item(entry);
  }
  popover_.set_menu_model(model);

  double hostX = x, hostY = y;
  // The popover belongs to the host, so its point has to be in the host's coordinates.
  widget.translate_coordinates(host_, x, y, hostX, hostY);
  popover_.set_pointing_to(Gdk::Rectangle(static_cast<int>(hostX), static_cast<int>(hostY), 1, 1));
  // GTK gives the focus of a closed popover to the host's first widget that takes it, whichever
  // pane the menu was opened in.
  focusBack_.disconnect();
  // The earlier connection is dropped above, or the widget of a previous menu would grab the focus
  // too.
  focusBack_ = popover_.signal_closed().connect(
      sigc::hide_return(sigc::mem_fun(widget, &Gtk::Widget::grab_focus)));
  popover_.popup();
}
