/*
 * Wraps a WebKit view in a holder widget that a control can own. The holder creates and parents
 * the view, asks for no space itself and passes on whatever it is allocated; the control keeps a
 * pointer to the view for loading pages.
 */
#include "widgets/web_browser.h"

namespace {

// Holds the web view (a plain GTK widget) and gives it all of its own space.
class TWebViewHolder : public Gtk::Widget {
 public:
  TWebViewHolder() : view_(WEBKIT_WEB_VIEW(webkit_web_view_new())) {
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_default_charset(settings, "UTF-8");
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    gtk_widget_set_parent(GTK_WIDGET(view_), gobj());
  }
  // GTK 4 expects a parent to unparent its children before it is finalized.
  ~TWebViewHolder() override { gtk_widget_unparent(GTK_WIDGET(view_)); }

  WebKitWebView* View() const { return view_; }

 protected:
  void measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                     int& naturalBaseline) const override {
    // The page's size never presses on the layout; -1 means no baseline.
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
  }
  void size_allocate_vfunc(int width, int height, int baseline) override {
    // GTK warns when a widget is allocated without being measured first, so both calls are made
    // and their results dropped.
    gtk_widget_measure(GTK_WIDGET(view_), GTK_ORIENTATION_HORIZONTAL, -1, nullptr, nullptr, nullptr,
                       nullptr);
    gtk_widget_measure(GTK_WIDGET(view_), GTK_ORIENTATION_VERTICAL, width, nullptr, nullptr,
                       nullptr, nullptr);
    gtk_widget_allocate(GTK_WIDGET(view_), width, height, baseline, nullptr);
  }

 private:
  WebKitWebView* view_;
};

}  // namespace

// The base is built first, so Widget() already returns the holder when `view_` is read from it.
TWebBrowser::TWebBrowser(TComponent* owner)
    : TWidgetControl(owner, std::make_unique<TWebViewHolder>()),
      view_(static_cast<TWebViewHolder&>(Widget()).View()) {}

void TWebBrowser::Navigate(const std::string& url) {
  webkit_web_view_load_uri(view_, url.c_str());
}
