#include "preview/web_browser.h"

#include <algorithm>
#include <optional>

#include "preview/page_downloads.h"
#include "preview/page_hand_over.h"

namespace {

// Holds the web view (a plain GTK widget) and gives it all of its own space, with the process bar
// along its top and a script dialog over the whole.
class TWebViewHolder : public Gtk::Widget {
 public:
  explicit TWebViewHolder(unsigned pageMemoryLimit)
      : view_(NewPreviewWebView()),
        supervisor_(view_, pageMemoryLimit),
        bar_(supervisor_),
        dialog_(view_),
        console_(view_) {
    // While no process stands behind the page its last picture is not shown, so that it does not
    // pass for a live one; it comes back once the next page stands.
    supervisor_.OnChange = [this](TPageState state) {
      bar_.Show(state);
      TPageHandOver::Of(view_).SetNotResponding(state == TPageState::NotResponding);
      gtk_widget_set_child_visible(GTK_WIDGET(view_), PageStands(state));
    };
    TPageDownloads::Of(view_);
    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_default_charset(settings, "UTF-8");
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    gtk_widget_set_parent(GTK_WIDGET(view_), gobj());
    bar_.set_parent(*this);
    console_.set_parent(*this);
    dialog_.set_parent(*this);
    set_overflow(Gtk::Overflow::HIDDEN);
  }
  ~TWebViewHolder() override {
    // A page that runs on in a loop would not see the view go: its process is ended with it.
    webkit_web_view_terminate_web_process(view_);
    dialog_.unparent();
    console_.unparent();
    bar_.unparent();
    gtk_widget_unparent(GTK_WIDGET(view_));
  }

  WebKitWebView* View() const { return view_; }
  TPageProcessBar& Bar() { return bar_; }
  TScriptDialogView& Dialog() { return dialog_; }
  TConsoleStrip& Console() { return console_; }
  TPageState PageState() const { return supervisor_.State(); }

 protected:
  void measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                     int& naturalBaseline) const override {
    minimum = natural = 0;
    minimumBaseline = naturalBaseline = -1;
  }
  void size_allocate_vfunc(int width, int height, int baseline) override {
    // The console takes the foot of the preview, the page the rest.
    const int console = console_.HeightWithin(width, height);
    if (console > 0)
      console_.size_allocate(Gtk::Allocation(0, height - console, width, console), -1);
    gtk_widget_measure(GTK_WIDGET(view_), GTK_ORIENTATION_HORIZONTAL, -1, nullptr, nullptr, nullptr,
                       nullptr);
    gtk_widget_measure(GTK_WIDGET(view_), GTK_ORIENTATION_VERTICAL, width, nullptr, nullptr,
                       nullptr, nullptr);
    gtk_widget_allocate(GTK_WIDGET(view_), width, height - console, baseline, nullptr);
    AllocateOver(bar_, width, std::nullopt);
    AllocateOver(dialog_, width, height);
  }

 private:
  // Lays `child` over the view from its top, `width` wide and `height` high (by default its own
  // height for that width); never below its minimum, so that a preview too small for it cuts it
  // off rather than squeezing it.
  static void AllocateOver(Gtk::Widget& child, int width, std::optional<int> height) {
    if (!child.get_visible()) return;
    int minimumWidth = 0, ignored = 0;
    child.measure(Gtk::Orientation::HORIZONTAL, -1, minimumWidth, ignored, ignored, ignored);
    width = std::max(width, minimumWidth);
    int minimumHeight = 0, naturalHeight = 0;
    child.measure(Gtk::Orientation::VERTICAL, width, minimumHeight, naturalHeight, ignored,
                  ignored);
    child.size_allocate(
        Gtk::Allocation(0, 0, width, std::max(height.value_or(naturalHeight), minimumHeight)), -1);
  }

  WebKitWebView* view_;
  TPageSupervisor supervisor_;
  TPageProcessBar bar_;
  TScriptDialogView dialog_;
  TConsoleStrip console_;
};

TWebViewHolder& Holder(Gtk::Widget& widget) {
  return static_cast<TWebViewHolder&>(widget);
}

}  // namespace

TWebBrowser::TWebBrowser(TComponent* owner, unsigned pageMemoryLimit)
    : TWidgetControl(owner, std::make_unique<TWebViewHolder>(pageMemoryLimit)),
      view_(Holder(Widget()).View()) {}

TPageProcessBar& TWebBrowser::ProcessBar() {
  return Holder(Widget()).Bar();
}

TScriptDialogView& TWebBrowser::ScriptDialog() {
  return Holder(Widget()).Dialog();
}

TConsoleStrip& TWebBrowser::Console() {
  return Holder(Widget()).Console();
}

bool TWebBrowser::PageAnswers() {
  return Holder(Widget()).PageState() == TPageState::Running;
}

void TWebBrowser::Navigate(const std::string& url) {
  webkit_web_view_load_uri(view_, url.c_str());
}
