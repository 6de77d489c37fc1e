// From process start to the window shown with the editor ready, against a minimal GTK 4 window
// holding a WebKit view, in the same run. Each start is a fresh process: this program again, told
// which window to bring up, reporting through a pipe once the window has been drawn.
#include <benchmark/benchmark.h>
#include <gtkmm/application.h>
#include <gtkmm/window.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "app/Unit1.h"
#include "app/application.h"
#include "tests/window/xvfb_display.h"

namespace {

constexpr char ChildFlag[] = "--start=";

// Once the shown `window` has been drawn with `ready` holding, writes one byte to `fd` and ends
// the loop.
void ReportWhenDrawn(Gtk::Window& window, Gtk::Application& application, int fd,
                     std::function<bool()> ready) {
  struct TReport {
    Gtk::Window* window;
    Gtk::Application* application;
    int fd;
    std::function<bool()> ready;
  };
  g_signal_connect_data(
      gdk_surface_get_frame_clock(window.get_surface()->gobj()), "after-paint",
      G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
        auto* report = static_cast<TReport*>(data);
        if (report->fd < 0 || !report->window->get_mapped() || !report->ready()) return;
        const char byte = 1;
        if (write(report->fd, &byte, 1) != 1) _exit(2);
        close(report->fd);
        report->fd = -1;
        report->application->quit();
      }),
      new TReport{&window, &application, fd, std::move(ready)},
      +[](gpointer data, GClosure*) { delete static_cast<TReport*>(data); }, GConnectFlags{});
}

int StartBrambleby(int fd) {
  auto application = CreateApplication();
  std::unique_ptr<TForm1> form;
  application->signal_activate().connect([&] {
    form = ShowMainWindow(*application);
    ReportWhenDrawn(form->Window(), *application, fd,
                    [&] { return form->Window().get_focus() == &form->EditControl().View(); });
  });
  return application->run(0, nullptr);
}

int StartMinimalWebView(int fd) {
  auto application = Gtk::Application::create("org.brambleby.StartupBaseline",
                                              Gio::Application::Flags::NON_UNIQUE);
  Gtk::Window window;
  application->signal_activate().connect([&] {
    GtkWidget* view = webkit_web_view_new();
    gtk_window_set_child(window.gobj(), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "about:blank");
    window.set_default_size(531, 303);
    application->add_window(window);
    window.present();
    ReportWhenDrawn(window, *application, fd, [] { return true; });
  });
  return application->run(0, nullptr);
}

// Starts this program as `kind` and returns the seconds until it reports its window drawn.
double TimeStart(const std::string& kind) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("no pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const std::string flag = ChildFlag + kind + "," + std::to_string(ends[1]);
    execl("/proc/self/exe", "startup_bench", flag.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  char byte = 0;
  const bool reported = read(ends[0], &byte, 1) == 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(ends[0]);
  waitpid(child, nullptr, 0);
  if (!reported) throw std::runtime_error(kind + " did not come up");
  return seconds;
}

// The two starts alternate, so that both see the same state of the machine; the time reported is
// Brambleby's, the counters give the plain window's and the ratio of the two.
void BM_Start(benchmark::State& state) {
  double brambleby = 0, minimal = 0;
  for (auto _ : state) {
    const double ours = TimeStart("brambleby");
    state.SetIterationTime(ours);
    brambleby += ours;
    minimal += TimeStart("minimal");
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["brambleby_ms"] = 1000 * brambleby / runs;
  state.counters["minimal_ms"] = 1000 * minimal / runs;
  state.counters["ratio"] = brambleby / minimal;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], ChildFlag, std::strlen(ChildFlag)) == 0) {
    const std::string request = argv[1] + std::strlen(ChildFlag);
    const auto comma = request.find(',');
    const int fd = std::stoi(request.substr(comma + 1));
    return request.substr(0, comma) == "brambleby" ? StartBrambleby(fd) : StartMinimalWebView(fd);
  }
  StartXvfbIfNoDisplay();
  benchmark::RegisterBenchmark("Start", BM_Start)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(30);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
