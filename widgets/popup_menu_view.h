#pragma once

#include <giomm/simpleactiongroup.h>
#include <gtkmm/popovermenu.h>

class TAlignLayout;
class TPopupMenu;

// Clicks the item of `menu` whose shortcut is `shortCut`; false when none has it.
bool ClickShortCut(const TPopupMenu* menu, int shortCut);

// Shows a context menu on screen: each item's caption, with its shortcut on the right.
class TPopupMenuView {
 public:
  // The menu lives over `host`, a layout that contains every widget it is opened on.
  explicit TPopupMenuView(TAlignLayout& host);
  ~TPopupMenuView();

  // Opens `menu` at the point (x, y) of `widget`.
  void Popup(const TPopupMenu& menu, Gtk::Widget& widget, double x, double y);
  Gtk::PopoverMenu& Popover() { return popover_; }

 private:
  TAlignLayout& host_;
  Gtk::PopoverMenu popover_;
  Glib::RefPtr<Gio::SimpleActionGroup> actions_;
};
