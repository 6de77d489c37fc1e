#include "widgets/editor/write_failure_bar.h"

#include <glib.h>

#include "widgets/accessible.h"

namespace {

// The theme's warning colour over its base, so that the bar stands out from the text it lies on
// in light, dark and high-contrast themes alike.
constexpr char BarCss[] =
    "box.warning { background-color: mix(@warning_color, @theme_base_color, 0.75);"
    " color: @theme_fg_color; border-bottom: 1px solid @borders; padding: 6px 10px; }";

constexpr char FailureText[] = "编辑器的内容没能在后台保存：%1 程序会自动再试。";

}  // namespace

TWriteFailureBar::TWriteFailureBar() : css_(Gtk::CssProvider::create()) {
  SetAccessibleRole(*this, GTK_ACCESSIBLE_ROLE_ALERT);
  add_css_class("warning");
  css_->load_from_data(BarCss);
  get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  set_focusable(false);
  text_.set_wrap(true);
  text_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  text_.set_xalign(0);
  text_.set_hexpand(true);
  append(text_);
  set_visible(false);
}

void TWriteFailureBar::ShowFailure(const std::string& failure) {
  // A path in the message may be in no encoding at all: what is not UTF-8 shows as U+FFFD.
  gchar* valid = g_utf8_make_valid(failure.data(), static_cast<gssize>(failure.size()));
  const Glib::ustring text = Glib::ustring::compose(FailureText, Glib::ustring(valid));
  g_free(valid);
  text_.set_text(text);
  SetAccessibleLabel(*this, text);
  set_visible(true);
}

void TWriteFailureBar::Clear() {
  set_visible(false);
}
