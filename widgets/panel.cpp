/*
 * Backs a container control with an align layout that is realigned whenever the settings change.
 */
#include "widgets/panel.h"

TPanel::TPanel(TComponent* owner) : TWidgetControl(owner, std::make_unique<TAlignLayout>(*this)) {}

TAlignLayout& TPanel::Layout() {
  // The cast holds because the constructor makes the widget a TAlignLayout.
  return static_cast<TAlignLayout&>(Widget());
}

void TPanel::SettingsChanged() {
  TWidgetControl::SettingsChanged();
  Layout().Realign();
}
