#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "components/edit_control.h"

// An edit control without a screen, for tests and tools. It keeps an index of line starts so that
// fetching any line costs only that line.
class TMemoryEditControl : public TEditControl {
 public:
  std::string Text() const override { return text_; }
  TTextSnapshot TextSnapshot() const override { return TTextSnapshot::OfText(text_); }
  void SetText(std::string_view text) override { TakeText(std::string(text)); }
  // The same, holding `text` itself instead of a copy of it.
  void TakeText(std::string text);
  int LineCount() const override { return static_cast<int>(lineStarts_.size()); }
  std::string Line(int index) const override;
  void Append(std::string_view text) override;
  void VisitText(const TTextSlices& visit) const override { visit(text_); }
  void HoldRepaint() override { ++holds_; }
  void ResumeRepaint() override { --holds_; }
  void ShowSettings(const TMemo&) override { ++settingsShown_; }

  // How often ShowSettings was called, and whether repainting is held now.
  int SettingsShown() const { return settingsShown_; }
  bool RepaintHeld() const { return holds_ > 0; }

 private:
  void IndexFrom(std::size_t offset);

  std::string text_;
  std::vector<std::size_t> lineStarts_{0};
  int holds_ = 0;
  int settingsShown_ = 0;
};
