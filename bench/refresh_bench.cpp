// From N1Click to the web view's load-finished, against a bare webkit_web_view_load_bytes of the
// same bytes in the same web view. Runs on the display it finds, or on its own virtual one.
#include <benchmark/benchmark.h>
#include <glibmm/main.h>

#include <chrono>
#include <string>

#include "app/application.h"
#include "app/main_form.h"
#include "tests/window/page_scripts.h"
#include "tests/window/xvfb_display.h"

namespace {

// A page of about `size` bytes: many short paragraphs, as a long page typed by hand would be.
std::string PageOfSize(std::size_t size) {
  std::string page = "<html><body>\r\n";
  for (int line = 0; page.size() < size; ++line) {
    page +=
        "<p>Line " + std::to_string(line) + ": the quick brown fox jumps over the lazy dog</p>\r\n";
  }
  return page + "</body></html>\r\n";
}

class TRefreshRig {
 public:
  TRefreshRig() {
    StartXvfbIfNoDisplay();
    application_ = CreateApplication();
    application_->register_application();
    form_ = ShowMainWindow(*application_);
    g_signal_connect(View(), "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer finished) {
                       if (event == WEBKIT_LOAD_FINISHED) ++*static_cast<int*>(finished);
                     }),
                     &finished_);
    WaitForLoad(0);
  }

  TForm1& Form() { return *form_; }

  // Lets the editor finish laying out a new text first: a user refreshes a text on screen.
  void Settle() {
    auto context = Glib::MainContext::get_default();
    while (context->pending()) context->iteration(false);
  }
  WebKitWebView* View() { return form_->WebBrowser1->View(); }

  // Runs `load` and returns the seconds until the load it starts has finished. Each benchmark
  // loads its page once untimed first, so that neither pays for the web process's warming up.
  template <class TLoad>
  double TimeLoad(TLoad load) {
    const int before = finished_;
    const auto start = std::chrono::steady_clock::now();
    load();
    WaitForLoad(before);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  void WaitForLoad(int before) {
    auto context = Glib::MainContext::get_default();
    while (finished_ == before) context->iteration(true);
  }

  Glib::RefPtr<Gtk::Application> application_;
  std::unique_ptr<TForm1> form_;
  int finished_ = 0;
};

TRefreshRig& Rig() {
  static TRefreshRig rig;
  return rig;
}

void BM_N1Click(benchmark::State& state, std::int64_t size) {
  TRefreshRig& rig = Rig();
  rig.Form().Memo1->SetText(PageOfSize(static_cast<std::size_t>(size)));
  rig.Settle();
  auto refresh = [&] { rig.Form().N1Click(rig.Form().N1); };
  rig.TimeLoad(refresh);
  for (auto _ : state) state.SetIterationTime(rig.TimeLoad(refresh));
  state.SetBytesProcessed(state.iterations() * size);
}

// The same with the page scrolled to its middle: each refresh carries the position over, so the
// hand-over must not wait for it.
void BM_N1ClickScrolled(benchmark::State& state, std::int64_t size) {
  TRefreshRig& rig = Rig();
  rig.Form().Memo1->SetText(PageOfSize(static_cast<std::size_t>(size)));
  rig.Settle();
  auto refresh = [&] { rig.Form().N1Click(rig.Form().N1); };
  rig.TimeLoad(refresh);
  RunInTestWorld(rig.View(),
                 "scrollTo(0, document.scrollingElement.scrollHeight / 2);"
                 "await new Promise(requestAnimationFrame);");
  for (auto _ : state) state.SetIterationTime(rig.TimeLoad(refresh));
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_BareLoadBytes(benchmark::State& state, std::int64_t size) {
  TRefreshRig& rig = Rig();
  const std::string page = PageOfSize(static_cast<std::size_t>(size));
  rig.Settle();
  auto load = [&] {
    GBytes* bytes = g_bytes_new_static(page.data(), page.size());
    webkit_web_view_load_bytes(rig.View(), bytes, "text/html", nullptr, "about:blank");
    g_bytes_unref(bytes);
  };
  rig.TimeLoad(load);
  for (auto _ : state) state.SetIterationTime(rig.TimeLoad(load));
  state.SetBytesProcessed(state.iterations() * size);
}

struct TPageSize {
  const char* name;
  std::int64_t bytes;
};
constexpr TPageSize PageSizes[] = {{"10KB", 10 << 10}, {"1MB", 1 << 20}, {"10MB", 10 << 20}};

}  // namespace

int main(int argc, char** argv) {
  // Each size's set runs side by side, so that both see the same state of the machine.
  for (const TPageSize& size : PageSizes) {
    for (auto* benchmark :
         {benchmark::RegisterBenchmark((std::string("N1Click/") + size.name).c_str(), BM_N1Click,
                                       size.bytes),
          benchmark::RegisterBenchmark((std::string("N1ClickScrolled/") + size.name).c_str(),
                                       BM_N1ClickScrolled, size.bytes),
          benchmark::RegisterBenchmark((std::string("BareLoadBytes/") + size.name).c_str(),
                                       BM_BareLoadBytes, size.bytes)}) {
      // The web process's time varies from load to load: repeat, and compare the medians.
      benchmark->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->MinTime(2)
          ->Repetitions(3)
          ->ReportAggregatesOnly(true);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
