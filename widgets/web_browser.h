#pragma once

#include <webkit/webkit.h>

#include <string>

#include "widgets/widget_control.h"

// The preview: a WebKit web view. Text that declares no charset is read as UTF-8, and the view's
// own context menu offers the web inspector.
class TWebBrowser : public TWidgetControl {
 public:
  explicit TWebBrowser(TComponent* owner);

  const char* ClassName() const override { return "TWebBrowser"; }

  WebKitWebView* View() const { return view_; }
  void Navigate(const std::string& url);

 private:
  WebKitWebView* view_;
};
