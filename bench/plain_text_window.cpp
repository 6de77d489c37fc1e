/*
 * Nests the view in the scroller and the scroller in the window, which the constructor already
 * presents, so text set later replaces the buffer's content on screen.
 */
#include "bench/plain_text_window.h"

#include <gtkmm/cssprovider.h>

TPlainTextWindow::TPlainTextWindow() {
  auto css = Gtk::CssProvider::create();
  css->load_from_data("textview { font-family: \"Verdana\"; font-size: 13px; }");
  view_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  view_.set_wrap_mode(Gtk::WrapMode::NONE);
  scroller_.set_policy(Gtk::PolicyType::ALWAYS, Gtk::PolicyType::ALWAYS);
  scroller_.set_child(view_);
  window_.set_child(scroller_);
  window_.set_default_size(289, 303);
  window_.present();
}

void TPlainTextWindow::SetText(const std::string& text) {
  // GTK takes the length in bytes as an int, so the text must fit one and be valid UTF-8.
  gtk_text_buffer_set_text(view_.get_buffer()->gobj(), text.data(), static_cast<int>(text.size()));
}
