/*
 * Ties a control to its widget's layout, from realigning to removal.
 */
#include "widgets/widget_control.h"

#include "widgets/align_layout.h"

TWidgetControl::TWidgetControl(TComponent* owner, std::unique_ptr<Gtk::Widget> widget)
    : TControl(owner), widget_(std::move(widget)) {}

TWidgetControl::~TWidgetControl() {
  // The widget is still alive here: `widget_` is destroyed after this body.
  if (auto* layout = dynamic_cast<TAlignLayout*>(widget_->get_parent())) layout->Remove(*widget_);
}

void TWidgetControl::SettingsChanged() {
  RealignParentOf(*widget_);
}
