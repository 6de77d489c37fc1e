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
  RunPending();
}

TBenchWindow::~TBenchWindow() {
  form_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void RunPending() {
  auto context = Glib::MainContext::get_default();
  while (context->pending()) context->iteration(false);
}
