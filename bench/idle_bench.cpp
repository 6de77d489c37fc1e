// The processor time of the program left alone after one refresh of a small page, beside that of
// its floor (startup_floor: a plain text view beside a web view) left alone as long, both with
// their page processes, in the same run; then the time from a page's hang, with nobody touching
// it, to the bar that says so. Usage: idle_bench [SECONDS] (40 by default).
#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_window.h"
#include "tests/window/process_tree.h"
#include "tests/window/xvfb_display.h"

extern char** environ;

namespace {

constexpr char SmallPage[] = "<h1>Hello</h1><p>A small page.</p>";
// Hangs a tenth of a second after its load.
constexpr char HangingPage[] = "<p>loaded</p><script>setTimeout(() => { for (;;); }, 100)</script>";

double Seconds(long ticks) {
  return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The time that `program` and its page processes use over `seconds`, the loop running meanwhile
// when the program is this process.
double IdleTime(pid_t program, int seconds, bool runLoop) {
  auto used = [&] {
    std::vector<pid_t> processes = PageProcesses(program);
    processes.push_back(program);
    return ProcessorTime(processes);
  };
  const long start = used();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto context = Glib::MainContext::get_default();
  while (std::chrono::steady_clock::now() < end) {
    if (runLoop) {
      context->iteration(false);
      if (!context->pending()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  return Seconds(used() - start);
}

struct TOurs {
  double idle;
  double hangToBar;
};

TOurs OursIdleAndHang(int seconds) {
  TBenchWindow window;
  TForm1& form = window.Form();
  window.Refresh(SmallPage);
  TOurs ours{IdleTime(getpid(), seconds, true), 0};

  window.Refresh(HangingPage);
  const auto hung = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  IterateUntil([&] { return form.WebBrowser1->ProcessBar().get_visible(); });
  ours.hangToBar = std::chrono::duration<double>(std::chrono::steady_clock::now() - hung).count();
  return ours;
}

double FloorIdle(int seconds) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("no pipe");
  fcntl(ends[0], F_SETFD, FD_CLOEXEC);
  const std::string fd = std::to_string(ends[1]);
  const char* argv[] = {BRAMBLEBY_STARTUP_FLOOR, fd.c_str(), nullptr};
  pid_t floor = 0;
  if (posix_spawn(&floor, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    throw std::runtime_error("no floor");
  close(ends[1]);
  // Drawn, and its empty page loaded meanwhile.
  pollfd drawn{ends[0], POLLIN, 0};
  if (poll(&drawn, 1, 60000) != 1) throw std::runtime_error("the floor was not drawn");
  close(ends[0]);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double idle = IdleTime(floor, seconds, false);
  kill(floor, SIGTERM);
  waitpid(floor, nullptr, 0);
  return idle;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::stoi(argv[1]) : 40;
  StartXvfbIfNoDisplay();
  const TOurs ours = OursIdleAndHang(seconds);
  const double floor = FloorIdle(seconds);
  std::printf("idle over %d s: ours %.3f s of CPU, floor %.3f s, ratio %.1f\n", seconds, ours.idle,
              floor, floor > 0 ? ours.idle / floor : 0.0);
  std::printf("from a page's hang to its bar, without input: %.2f s\n", ours.hangToBar);
  return 0;
}
