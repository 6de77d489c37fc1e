#pragma once

#include <webkit/webkit.h>

#include <string>

#include "preview/console_strip.h"
#include "preview/page_memory_watch.h"
#include "preview/page_process_bar.h"
#include "preview/preview_web_view.h"
#include "preview/script_dialog_view.h"
#include "widgets/widget_control.h"

// The preview: a WebKit web view, whose page's process its supervisor watches, with a bar over it
// for a process that does not answer or has ended, and the page's JavaScript dialogs drawn over
// it, and its console at its foot; the page's downloads ask where they go. Text that declares no
// charset is read as UTF-8, and the view's own context menu offers the web inspector. The page's
// process ends with the view.
class TWebBrowser : public TWidgetControl {
 public:
  // `pageMemoryLimit`: the megabytes the page's process may take before it is ended.
  explicit TWebBrowser(TComponent* owner, unsigned pageMemoryLimit = PageMemoryLimit());

  const char* ClassName() const override { return "TWebBrowser"; }

  WebKitWebView* View() const { return view_; }
  TPageProcessBar& ProcessBar();
  TScriptDialogView& ScriptDialog();
  TConsoleStrip& Console();
  // Whether the page's process answers what it is sent: it runs, and has not stopped answering.
  bool PageAnswers();
  void Navigate(const std::string& url);

 private:
  WebKitWebView* view_;
};
