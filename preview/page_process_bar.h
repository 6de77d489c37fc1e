#pragma once

#include <gtkmm/button.h>
#include <gtkmm/infobar.h>
#include <gtkmm/label.h>
#include <webkit/webkit.h>

#include <functional>

#include "preview/page_memory_watch.h"

// A bar over the preview for what the page cannot show itself: that its process has not answered
// for a while (with a button that ends it), that the button ended it, or that it ended by itself
// and why. Nothing is ended but by that button and by the memory limit, which the bar watches.
// While no process stands behind the page its last picture is not shown, so that it does not
// pass for a live one; the bar goes, and the picture comes back, once the next page stands.
class TPageProcessBar : public Gtk::InfoBar {
 public:
  // `memoryLimit` is the page process's limit in megabytes; `showPage` is told whether the view
  // is to be shown.
  TPageProcessBar(WebKitWebView* view, unsigned memoryLimit, std::function<void(bool)> showPage);
  ~TPageProcessBar() override;

  Gtk::Label& Text() { return text_; }
  Gtk::Button& StopButton() { return stop_; }

 private:
  // In the order of the looks in the source.
  enum class TState { Hidden, NotResponding, Stopped, Crashed, OutOfMemory };

  void Stop();
  void SetState(TState state);
  void ResponsivenessChanged();
  void Terminated(WebKitWebProcessTerminationReason reason);

  static void OnResponsive(WebKitWebView*, GParamSpec*, gpointer bar);
  static void OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer bar);
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer bar);

  // Held, so that it is still there when the connections to it go.
  WebKitWebView* view_;
  unsigned memoryLimit_;
  std::function<void(bool)> showPage_;
  TState state_ = TState::Hidden;
  Gtk::Label text_;
  Gtk::Button stop_;
  TPageMemoryWatch memoryWatch_;
};
