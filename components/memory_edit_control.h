#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "components/edit_control.h"

// An edit control without a screen, for tests and tools. It keeps an index of line starts so that
// fetching any line costs only that line. Unlike the screen's control it keeps a lone CR or LF as
// it comes, on either append path, and counts which path each append took: the screen's control
// makes lone ones CR LF on one path only, so which path a text takes is what that control sees of
// it.
class TMemoryEditControl : public TEditControl {
 public:
  std::string Text() const override { return text_; }
  TSharedText TextSnapshot() const override { return TSharedText(text_); }
  void SetText(std::string_view text) override { TakeText(std::string(text)); }
  // The same, holding `text` itself instead of a copy of it.
  void TakeText(std::string text);
  int LineCount() const override { return static_cast<int>(lineStarts_.size()); }
  std::string Line(int index) const override;
  void Append(std::string_view text) override;
  void AppendCrLfText(std::string_view text) override;
  void VisitText(const TTextSlices& visit) const override { visit(text_); }
  void HoldRepaint() override { ++holds_; }
  void ResumeRepaint() override { --holds_; }
  void ShowSettings(const TMemo&) override { ++settingsShown_; }

  // How often ShowSettings was called, and whether repainting is held now.
  int SettingsShown() const { return settingsShown_; }
  bool RepaintHeld() const { return holds_ > 0; }
  // How many appends took each path.
  int PlainAppends() const { return plainAppends_; }
  int CrLfAppends() const { return crLfAppends_; }

 private:
  void AppendText(std::string_view text);
  void IndexFrom(std::size_t offset);

  std::string text_;
  std::vector<std::size_t> lineStarts_{0};
  int holds_ = 0;
  int settingsShown_ = 0;
  int plainAppends_ = 0;
  int crLfAppends_ = 0;
};
