#pragma once

#include <gtkmm/widget.h>

#include <memory>

#include "components/control.h"

// A control whose screen side is one GTK widget, owned here. A change of its bounds, alignment or
// visibility has the layout that holds the widget align again.
class TWidgetControl : public TControl {
 public:
  TWidgetControl(TComponent* owner, std::unique_ptr<Gtk::Widget> widget);
  ~TWidgetControl() override;

  Gtk::Widget& Widget() { return *widget_; }

 protected:
  void SettingsChanged() override;

 private:
  std::unique_ptr<Gtk::Widget> widget_;
};
