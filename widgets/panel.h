#pragma once

#include "widgets/align_layout.h"
#include "widgets/widget_control.h"

// A container control: its children are aligned within it.
class TPanel : public TWidgetControl {
 public:
  explicit TPanel(TComponent* owner);

  const char* ClassName() const override { return "TPanel"; }

  // Its children's widgets go here.
  TAlignLayout& Layout();

 protected:
  void SettingsChanged() override;
};
