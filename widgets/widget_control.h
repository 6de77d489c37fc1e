#pragma once

#include <gtkmm/widget.h>

#include <memory>

#include "components/control.h"

// A control whose screen side is one GTK widget, owned here. Each change of its settings goes to
// the layout that holds the widget, as the memo's go through its edit control: the layout aligns
// again when the control's placement changed.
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
