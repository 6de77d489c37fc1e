/*
 * Sets up the main window on a temporary folder and counts its finished page loads, so that
 * Refresh can tell when the page it asked for is done.
 */
#include "bench/bench_window.h"

#include <glib.h>
#include <stdlib.h>

#include "app/application.h"
#include "tests/window/xvfb_display.h"

TBenchWindow::TBenchWindow() {
  StartXvfbIfNoDisplay();
  application_ = CreateApplication();
  application_->register_application();
  std::string pattern =
      (std::filesystem::path(g_get_tmp_dir()) / "brambleby-bench-XXXXXX").string();
  folder_ = mkdtemp(pattern.data());
  statePath_ = (folder_ / "brambleby.dat").string();
  form_ = ShowMainWindow(*application_, [this] { return statePath_; });
  g_signal_connect(form_->WebBrowser1->View(), "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer count) {
                     if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(count);
                   }),
                   &loadsFinished_);
  RunPending();
}

TBenchWindow::~TBenchWindow() {
  // The handler writes to loadsFinished_ through a raw pointer, so it is disconnected while the
  // view still exists, before the form is destroyed.
  g_signal_handlers_disconnect_by_data(form_->WebBrowser1->View(), &loadsFinished_);
  form_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void TBenchWindow::Refresh(const std::string& page) {
  // loadsAsked_ starts at 1 for the start page; without this wait, that page's late finish would
  // be counted as the new page's.
  IterateUntil([&] { return loadsFinished_ >= loadsAsked_; });
  form_->Memo1->SetText(page);
  form_->N1Click(form_->N1);
  ++loadsAsked_;
  IterateUntil([&] { return loadsFinished_ >= loadsAsked_; });
}

void RunPending() {
  auto context = Glib::MainContext::get_default();
  while (context->pending()) context->iteration(false);
}
