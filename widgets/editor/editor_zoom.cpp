#include "widgets/editor/editor_zoom.h"

#include <glib.h>

#include "widgets/editor/source_view.h"
#include "widgets/font_view.h"

namespace {

// A number as CSS writes it, whatever the user's locale says of decimal commas.
std::string CssNumber(double value) {
  char text[G_ASCII_DTOSTR_BUF_SIZE];
  return g_ascii_formatd(text, sizeof text, "%.2f", value);
}

// The view lays its text out in its own font: the memo's size times the zoom, or for a memo that
// leaves the size to the theme, the theme's (the view's parent's) times the zoom.
std::string ZoomCss(int emPixels, double zoom) {
  if (zoom == NormalZoom) return "";
  const std::string size =
      emPixels > 0 ? CssNumber(emPixels * zoom) + "px" : CssNumber(zoom * 100) + "%";
  return "textview { font-size: " + size + "; }";
}

}  // namespace

TEditorZoom::TEditorZoom(Gtk::TextView& view) : css_(Gtk::CssProvider::create()) {
  // Above the memo's settings, which the view takes at the application's priority.
  view.get_style_context()->add_provider(css_, ZoomCssPriority);
}

void TEditorZoom::ShowFont(const TFont& font) {
  emPixels_ = EmPixels(font);
  Update();
}

void TEditorZoom::Show(double zoom) {
  zoom_ = zoom;
  Update();
}

void TEditorZoom::Update() {
  std::string css = ZoomCss(emPixels_, zoom_);
  if (css == shownCss_) return;
  css_->load_from_data(css);
  shownCss_ = std::move(css);
  if (OnChange) OnChange();
}
