// Starts of the program beside starts of its floor (startup_floor: a plain text view and a web
// view given the same text by one gtk_text_buffer_set_text), alternating, each a fresh process:
// with the template (no state file), and with a state file of 10 MB and of 100 MB. For each: the
// time until the window is drawn and the CPU time its main thread took until then, the time until
// the UI process's CPU is quiet (the layout of the text that follows the first frame included),
// the CPU time it took and its peak memory; the medians of each side and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Unit1.h"
#include "app/application.h"
#include "app/form1_design.h"
#include "app/main_form.h"
#include "bench/drawn_report.h"
#include "bench/editor_text.h"
#include "bench/interleaved.h"
#include "tests/unit/spawn.h"
#include "tests/window/process_tree.h"
#include "tests/window/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

constexpr char StartFlag[] = "--start=";
constexpr char WriteFlag[] = "--write-state=";

// The CPU is quiet once the process has used at most this much of it in this long.
constexpr auto QuietWindow = std::chrono::milliseconds(500);
constexpr long QuietTicks = 2;
constexpr auto SampleEvery = std::chrono::milliseconds(10);

int StartBrambleby(int fd, const std::string& statePath) {
  auto application = CreateApplication();
  std::unique_ptr<TForm1> form;
  application->signal_activate().connect([&] {
    form = ShowMainWindow(*application, [statePath] { return statePath; });
    ReportWhenDrawn(form->Window(), fd,
                    [&] { return form->Window().get_focus() == &form->EditControl().View(); });
  });
  return application->run(0, nullptr);
}

// Writes the state file of an editor holding the text of `textFile`, as a close does.
int WriteStateFile(const std::string& statePath, const std::string& textFile) {
  auto application = CreateApplication();
  application->register_application();
  std::ifstream in(textFile, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::unique_ptr<TForm1> form = CreateMainForm([statePath] { return statePath; });
  form->Memo1->SetText(text.str());
  TCloseAction action = caFree;
  form->FormClose(form.get(), action);
  return 0;
}

double PeakMegabytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
  return 0;
}

// The CPU time that the main thread of `pid` has taken, in seconds (nanoseconds counted, where
// the process's times count ticks of 10 ms).
double MainThreadSeconds(pid_t pid) {
  const std::string id = std::to_string(pid);
  std::ifstream in("/proc/" + id + "/task/" + id + "/schedstat");
  double nanoseconds = 0;
  in >> nanoseconds;
  return nanoseconds / 1e9;
}

struct TStart {
  double drawn, drawnCpu, busy, cpu, peakMegabytes;
};
using TStartFigure = double TStart::*;

// Runs `command` (its last argument is filled with the write end of the pipe) and watches it until
// it has reported its window drawn and its CPU has gone quiet.
TStart TimeStart(std::vector<std::string> command, std::size_t fdArgument) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  command[fdArgument] += std::to_string(ends[1]);
  const auto start = TClock::now();
  TSpawn spawn;
  spawn.arguments = command;
  spawn.kept = {ends[1]};
  const pid_t child = Spawn(spawn);
  close(ends[1]);
  auto seconds = [&](TClock::time_point t) {
    return std::chrono::duration<double>(t - start).count();
  };
  const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::deque<std::pair<TClock::time_point, long>> recent;
  TStart result{};
  bool drawn = false;
  while (true) {
    pollfd wait{ends[0], POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(SampleEvery.count())) > 0) {
      char byte = 0;
      if (read(ends[0], &byte, 1) != 1) break;  // the child ended without drawing
      result.drawn = seconds(TClock::now());
      result.drawnCpu = MainThreadSeconds(child);
      drawn = true;
    }
    const auto now = TClock::now();
    recent.emplace_back(now, ProcessorTime({child}));
    while (recent.size() > 1 && now - recent[1].first >= QuietWindow) recent.pop_front();
    if (drawn && now - recent.front().first >= QuietWindow &&
        recent.back().second - recent.front().second <= QuietTicks) {
      result.busy = seconds(recent.front().first);
      result.cpu = static_cast<double>(recent.front().second) * tick;
      result.peakMegabytes = PeakMegabytes(child);
      break;
    }
  }
  close(ends[0]);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  if (!drawn) throw std::runtime_error(command[0] + " did not come up");
  return result;
}

// The starts measured read GTK's settings from here: the cursor does not blink, so that the CPU
// goes quiet once the start's work is done, for the program and its floor alike.
struct TQuietSettings {
  TQuietSettings() {
    std::string pattern = (fs::path(g_get_tmp_dir()) / "brambleby-settings-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    fs::create_directories(folder / "gtk-4.0");
    std::ofstream(folder / "gtk-4.0" / "settings.ini") << "[Settings]\ngtk-cursor-blink=false\n";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~TQuietSettings() { fs::remove_all(folder); }
  fs::path folder;
};

std::string SelfPath() {
  return fs::read_symlink("/proc/self/exe").string();
}

// The page a first start shows, as the editor's buffer holds it.
std::string TemplateText() {
  std::string text;
  for (std::string_view line : DefaultPageTemplate) (text += line) += '\n';
  return text;
}

// A folder of its own under $TMPDIR with the text the window shows, for the floor to show too, and
// for a start with text the state file that a close of an editor holding it writes (for the
// template: none).
struct TStartFiles {
  explicit TStartFiles(int lines) {
    std::string pattern = (fs::path(g_get_tmp_dir()) / "brambleby-startup-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    statePath = (folder / "brambleby.dat").string();
    textPath = (folder / "text.html").string();
    std::ofstream(textPath, std::ios::binary) << (lines == 0 ? TemplateText() : EditorText(lines));
    if (lines == 0) return;
    TSpawn spawn;
    spawn.arguments = {SelfPath(), WriteFlag + statePath + "," + textPath};
    const pid_t child = Spawn(spawn);
    int status = 0;
    waitpid(child, &status, 0);
    if (status != 0 || !fs::exists(statePath)) throw std::runtime_error("no state file");
  }
  ~TStartFiles() { fs::remove_all(folder); }

  fs::path folder;
  std::string statePath;
  std::string textPath;
};

void BM_Start(benchmark::State& state, int lines) {
  const TStartFiles files(lines);
  std::vector<std::string> brambleby = {SelfPath(), StartFlag + files.statePath + ","};
  const std::vector<std::string> floor = {BRAMBLEBY_STARTUP_FLOOR, "", files.textPath};
  std::vector<TStart> ours, floors;
  // Each side goes first every other time, so that neither always starts after the other.
  for (auto _ : state) {
    const bool floorFirst = ours.size() % 2 != 0;
    if (floorFirst) floors.push_back(TimeStart(floor, 1));
    ours.push_back(TimeStart(brambleby, 1));
    state.SetIterationTime(ours.back().drawn);
    if (!floorFirst) floors.push_back(TimeStart(floor, 1));
  }
  auto median = [](const std::vector<TStart>& starts, TStartFigure figure) {
    std::vector<double> values;
    for (const TStart& start : starts) values.push_back(start.*figure);
    return Median(values);
  };
  struct TFigure {
    const char* name;
    TStartFigure figure;
  };
  for (const TFigure figure : {TFigure{"drawn", &TStart::drawn},
                               {"drawn_cpu", &TStart::drawnCpu},
                               {"busy", &TStart::busy},
                               {"cpu", &TStart::cpu},
                               {"peak", &TStart::peakMegabytes}}) {
    const bool megabytes = figure.figure == &TStart::peakMegabytes;
    const std::string unit = megabytes ? "_MB" : "_ms";
    const double scale = megabytes ? 1 : 1000;
    const double oursMedian = median(ours, figure.figure),
                 floorMedian = median(floors, figure.figure);
    state.counters[figure.name + unit] = scale * oursMedian;
    state.counters[std::string("floor_") + figure.name + unit] = scale * floorMedian;
    state.counters[figure.name + std::string("_ratio")] =
        floorMedian > 0 ? oursMedian / floorMedian : 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strncmp(argv[1], StartFlag, std::strlen(StartFlag)) == 0) {
    const std::string request = argv[1] + std::strlen(StartFlag);
    const auto comma = request.rfind(',');
    return StartBrambleby(std::stoi(request.substr(comma + 1)), request.substr(0, comma));
  }
  if (argc == 2 && std::strncmp(argv[1], WriteFlag, std::strlen(WriteFlag)) == 0) {
    const std::string request = argv[1] + std::strlen(WriteFlag);
    const auto comma = request.rfind(',');
    return WriteStateFile(request.substr(0, comma), request.substr(comma + 1));
  }
  StartXvfbIfNoDisplay();
  const TQuietSettings settings;
  struct TSize {
    const char* name;
    int lines;
    int starts;
  };
  for (const TSize size : {TSize{"template", 0, 20}, {"10MB", 100000, 6}, {"100MB", 1000000, 3}}) {
    benchmark::RegisterBenchmark((std::string("Start/") + size.name).c_str(), BM_Start, size.lines)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(size.starts);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
