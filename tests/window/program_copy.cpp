#include "tests/window/program_copy.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Long enough for a slow machine to start the web view; it only stops a hang.
constexpr auto Deadline = 60s;

struct TXDisplay {
  TXDisplay() : display(XOpenDisplay(nullptr)) {}
  ~TXDisplay() {
    if (display) XCloseDisplay(display);
  }
  Display* display;
};

std::optional<unsigned long> CardinalProperty(Display* display, ::Window window, const char* name) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
      !data) {
    return std::nullopt;
  }
  std::optional<unsigned long> value;
  if (count == 1 && format == 32) value = *reinterpret_cast<unsigned long*>(data);
  XFree(data);
  return value;
}

// The shown top-level window of process `pid` that belongs to no other window.
::Window FindMainWindow(Display* display, pid_t pid) {
  ::Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    ::Window owner = 0;
    if (CardinalProperty(display, children[i], "_NET_WM_PID") == static_cast<unsigned long>(pid) &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && !XGetTransientForHint(display, children[i], &owner)) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

TProgramCopy::TProgramCopy() {
  char pattern[] = "/tmp/brambleby-copy-XXXXXX";
  folder_ = mkdtemp(pattern);
  fs::copy_file(BRAMBLEBY_EXECUTABLE, folder_ / "brambleby");
}

TProgramCopy::~TProgramCopy() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  fs::remove_all(folder_);
}

bool TProgramCopy::Start(const std::vector<std::pair<std::string, std::string>>& environment) {
  const std::string program = (folder_ / "brambleby").string();
  const std::string errors = (folder_ / "stderr.txt").string();
  pid_ = fork();
  if (pid_ == 0) {
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    setenv("GDK_BACKEND", "x11", 1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  TXDisplay x;
  if (!x.display) return false;
  const auto end = std::chrono::steady_clock::now() + Deadline;
  while (std::chrono::steady_clock::now() < end) {
    window_ = FindMainWindow(x.display, pid_);
    if (window_) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

std::string TProgramCopy::Caption() const {
  TXDisplay x;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  XGetWindowProperty(x.display, window_, XInternAtom(x.display, "_NET_WM_NAME", False), 0, 1024,
                     False, XInternAtom(x.display, "UTF8_STRING", False), &type, &format, &count,
                     &after, &data);
  std::string caption = data ? std::string(reinterpret_cast<char*>(data), count) : "";
  if (data) XFree(data);
  return caption;
}

void TProgramCopy::RequestClose() const {
  TXDisplay x;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(x.display, window_, False, NoEventMask, &event);
  XFlush(x.display);
}

void TProgramCopy::PressKey(unsigned keysym) const {
  TXDisplay x;
  XSetInputFocus(x.display, window_, RevertToParent, CurrentTime);
  const KeyCode key = XKeysymToKeycode(x.display, keysym);
  XTestFakeKeyEvent(x.display, key, True, CurrentTime);
  XTestFakeKeyEvent(x.display, key, False, CurrentTime);
  XFlush(x.display);
}

void TProgramCopy::Signal(int signal) const {
  kill(pid_, signal);
}

std::optional<int> TProgramCopy::WaitForExit() {
  const auto end = std::chrono::steady_clock::now() + Deadline;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      if (!WIFEXITED(status)) return std::nullopt;
      return WEXITSTATUS(status);
    }
    std::this_thread::sleep_for(10ms);
  }
  return std::nullopt;
}

std::string TProgramCopy::ErrorOutput() const {
  std::ifstream in(folder_ / "stderr.txt");
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}
