#pragma once

#include <gtkmm/cssprovider.h>
#include <gtkmm/textview.h>

#include <functional>
#include <string>

#include "components/color.h"
#include "widgets/readable_color.h"
#include "widgets/theme_watch.h"

// Keeps a text view's letters readable on its background under any theme, light or dark: where
// the colours asked for (the font's on the memo's) would paint below the readable contrast, the
// letters are painted lighter or darker. Only the painting changes, never the colours asked for;
// a change of theme while the program runs is followed.
class TReadableText {
 public:
  explicit TReadableText(Gtk::TextView& view);
  TReadableText(const TReadableText&) = delete;
  TReadableText& operator=(const TReadableText&) = delete;

  // The letters in `text` on `background`, as the memo's settings ask.
  void Show(TColor text, TColor background);
  // The background as painted, told after each change of it or of the theme.
  std::function<void(const TRgb& background)> OnBackground;

 private:
  void Update();

  Gtk::TextView& view_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  std::string shownCss_;
  TColor text_ = clWindowText;
  TColor background_ = clWindow;
  TThemeWatch theme_;
};
