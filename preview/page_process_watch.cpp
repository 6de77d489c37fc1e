#include "preview/page_process_watch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "preview/process_table.h"

extern char** environ;

namespace {

// Not an option a user would type; the program's --help does not list it.
constexpr char WatchMode[] = "--watch-page-processes-of";
// Where the watch finds its end of the line.
constexpr int WatchLine = 3;

// A page's process, held by a pidfd: a signal through it reaches this process or none, even once
// its pid has been given to another.
// Called by number: Debian 12's C library declares its wrappers without C linkage.
int OpenProcessHandle(pid_t pid) {
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

bool SendSignal(int handle, int signal) {
  return syscall(SYS_pidfd_send_signal, handle, signal, nullptr, 0) == 0;
}

struct TPageProcess {
  pid_t pid;
  unsigned long long startTime;
  int handle;
};

bool Runs(const TPageProcess& page) {
  return SendSignal(page.handle, 0);
}

bool Holds(const std::vector<TPageProcess>& pages, pid_t pid, unsigned long long startTime) {
  for (const TPageProcess& page : pages)
    if (page.pid == pid && page.startTime == startTime) return true;
  return false;
}

// Takes in the web processes below the program that are not held yet, and lets go of those that
// have ended.
void LookForPages(pid_t program, std::vector<TPageProcess>& pages) {
  std::erase_if(pages, [](const TPageProcess& page) {
    if (Runs(page)) return false;
    close(page.handle);
    return true;
  });
  // Once the program has ended, its pid may stand for another process: nothing more is taken in.
  if (getppid() != program) return;
  const auto table = ReadProcessTable();
  for (pid_t pid : DescendantsNamed(table, program, WebProcessCommand)) {
    const unsigned long long startTime = table.at(pid).startTime;
    if (Holds(pages, pid, startTime)) continue;
    const int handle = OpenProcessHandle(pid);
    if (handle < 0) continue;
    // The same start time while the handle shows the process running: the handle holds the
    // process that was seen below the program, not one that took its pid since.
    const TPageProcess page{pid, startTime, handle};
    const auto now = ReadProcessInfo(pid);
    if (now && now->startTime == startTime && Runs(page)) {
      pages.push_back(page);
    } else {
      close(handle);
    }
  }
}

}  // namespace

TPageProcessWatch::TPageProcessWatch() {
  int line[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only its end of the line; nothing of the program's output, so that no reader of it waits for
  // the watch.
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, line[1], WatchLine);
  posix_spawn_file_actions_addclosefrom_np(&actions, WatchLine + 1);
  std::string program = std::to_string(getpid());
  char* argv[] = {const_cast<char*>("brambleby"), const_cast<char*>(WatchMode), program.data(),
                  nullptr};
  pid_t pid = -1;
  // The executable that runs now, even if its file has been replaced or removed since.
  const int error = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(line[1]);
  if (error != 0) {
    close(line[0]);
    return;
  }
  line_ = line[0];
  // Reaped when it ends before the program does.
  childWatch_ = g_child_watch_add(
      pid, +[](GPid, gint, gpointer) {}, nullptr);
}

TPageProcessWatch::~TPageProcessWatch() {
  if (view_) {
    g_signal_handler_disconnect(view_, loadChanged_);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
  if (childWatch_ != 0) g_source_remove(childWatch_);
  // The watch now ends the pages' processes that are left.
  if (line_ >= 0) close(line_);
}

void TPageProcessWatch::Follow(WebKitWebView* view) {
  view_ = view;
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  loadChanged_ = g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this);
}

void TPageProcessWatch::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer watch) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<TPageProcessWatch*>(watch)->Look();
}

void TPageProcessWatch::Look() const {
  // Never waits, and a watch that has gone is no reason to end the program (SIGPIPE).
  const char poke = 0;
  if (line_ >= 0) send(line_, &poke, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

bool IsPageProcessWatch(int argc, char* argv[]) {
  return argc == 3 && std::strcmp(argv[1], WatchMode) == 0;
}

int RunPageProcessWatch(char* argv[]) {
  char* end = nullptr;
  const long program = std::strtol(argv[2], &end, 10);
  struct stat line {};
  if (*end != '\0' || program != getppid() || fstat(WatchLine, &line) != 0 ||
      !S_ISSOCK(line.st_mode)) {
    std::cerr << argv[0] << ": " << WatchMode << " is for the program's own use" << std::endl;
    return 2;
  }
  // The terminal's Ctrl+C and hang-up, and a SIGTERM to the whole group, reach the watch too:
  // it ends when the program does, after it.
  for (int signal : {SIGINT, SIGHUP, SIGTERM}) std::signal(signal, SIG_IGN);
  if (chdir("/") != 0) return 1;
  std::vector<TPageProcess> pages;
  char pokes[64];
  for (;;) {
    const ssize_t n = read(WatchLine, pokes, sizeof pokes);
    if (n > 0) {
      LookForPages(static_cast<pid_t>(program), pages);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  for (const TPageProcess& page : pages) SendSignal(page.handle, SIGKILL);
  return 0;
}
