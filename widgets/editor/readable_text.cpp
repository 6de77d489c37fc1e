#include "widgets/editor/readable_text.h"

#include <cmath>
#include <optional>

#include "widgets/color_view.h"
#include "widgets/editor/source_view.h"
#include "widgets/readable_color.h"

namespace {

// What the theme paints for `color`; nothing for a colour that leaves the view's own.
std::optional<TRgb> PaintedColor(TColor color, Gtk::Widget& widget) {
  const std::string css = ColorCss(color);
  if (css.empty()) return std::nullopt;
  Gdk::RGBA rgba;
  const bool known = css.starts_with('@')
                         ? widget.get_style_context()->lookup_color(css.substr(1), rgba)
                         : rgba.set(css);
  if (!known) return std::nullopt;
  const auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
  return TRgb{channel(rgba.get_red()), channel(rgba.get_green()), channel(rgba.get_blue())};
}

std::string CssColor(const TRgb& color) {
  return "rgb(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
         std::to_string(color.blue) + ")";
}

}  // namespace

TReadableText::TReadableText(Gtk::TextView& view)
    : view_(view), css_(Gtk::CssProvider::create()), theme_([this] { Update(); }) {
  // Above the memo's own rules, which paint the colours as asked.
  view_.get_style_context()->add_provider(css_, ReadableCssPriority);
}

void TReadableText::Show(TColor text, TColor background) {
  text_ = text;
  background_ = background;
  Update();
}

void TReadableText::Update() {
  // A colour that leaves the view's own is the theme's colour for a window and its text.
  std::optional<TRgb> background = PaintedColor(background_, view_);
  if (!background) background = PaintedColor(clWindow, view_);
  std::optional<TRgb> text = PaintedColor(text_, view_);
  if (!text) text = PaintedColor(clWindowText, view_);
  if (background && OnBackground) OnBackground(*background);
  std::string css;
  if (text && background) {
    if (const TRgb readable = ReadableOn(*text, *background); readable != *text) {
      css = "textview { color: " + CssColor(readable) + "; }";
    }
  }
  if (css == shownCss_) return;
  css_->load_from_data(css);
  shownCss_ = std::move(css);
}
