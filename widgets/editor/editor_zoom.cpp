#include "widgets/editor/editor_zoom.h"

#include <glib.h>

#include "widgets/editor/source_view.h"

namespace {

// A number as CSS writes it, whatever the user's locale says of decimal commas.
std::string CssNumber(double value) {
  char text[G_ASCII_DTOSTR_BUF_SIZE];
  return g_ascii_formatd(text, sizeof text, "%.2f", value);
}

// The view lays its text out in its own font, which takes its size from the scrolled window: the
// memo's size or, for a memo that leaves the size to the theme, the theme's. The zoom is a factor
// on that, whatever it is.
std::string ZoomCss(double zoom) {
  if (zoom == NormalZoom) return "";
  return "textview { font-size: " + CssNumber(zoom * 100) + "%; }";
}

}  // namespace

TEditorZoom::TEditorZoom(Gtk::TextView& view) : css_(Gtk::CssProvider::create()) {
  // Above the memo's own rules.
  view.get_style_context()->add_provider(css_, ZoomCssPriority);
}

void TEditorZoom::Show(double zoom) {
  std::string css = ZoomCss(zoom);
  if (css == shownCss_) return;
  css_->load_from_data(css);
  shownCss_ = std::move(css);
  if (OnChange) OnChange();
}
