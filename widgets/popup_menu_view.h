#pragma once

#include <giomm/simpleactiongroup.h>
#include <gtkmm/popovermenu.h>

#include <map>
#include <string>

class TAlignLayout;
class TMenuItem;
class TPopupMenu;

// Shows a context menu on screen: each item's caption, with its shortcut on the right.
class TPopupMenuView {
 public:
  // The menu lives over `host`, a layout that contains every widget it is opened on.
  explicit TPopupMenuView(TAlignLayout& host);
  ~TPopupMenuView();

  // `item` stands for the window's action `action` (its detailed name, "win.refresh"), so that
  // the item and the action's keys run one command; it shows `accelerator` as its key. An item
  // not bound so is clicked, and shows its own shortcut.
  void Bind(const TMenuItem& item, std::string action, std::string accelerator);
  // Opens `menu` at the point (x, y) of `widget`, which has the focus back once the menu closes.
  void Popup(const TPopupMenu& menu, Gtk::Widget& widget, double x, double y);
  Gtk::PopoverMenu& Popover() { return popover_; }

 private:
  TAlignLayout& host_;
  Gtk::PopoverMenu popover_;
  Glib::RefPtr<Gio::SimpleActionGroup> actions_;
  struct TBoundAction {
    std::string action;
    std::string accelerator;
  };
  std::map<const TMenuItem*, TBoundAction> bound_;
  sigc::connection focusBack_;
};
