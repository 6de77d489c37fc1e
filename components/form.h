#pragma once

#include <string>

#include "components/control.h"

// A top-level window. It is in the application's list of open windows from its construction to
// its destruction.
class TForm : public TControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  const char* ClassName() const override { return "TForm"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};
