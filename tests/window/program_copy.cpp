/*
 * Runs the program as a child process and works it from outside, through X requests, signals,
 * files and wait calls. Launch spawns the child into `pid_`; WaitForWindow finds a top-level
 * window by that pid and keeps it in `window_`, on which the key, caption and close methods then
 * act, each over an X connection of its own. So a launch must come before anything that uses
 * `pid_`, and a successful Start or WaitForWindow before anything that uses `window_`. Reaping the
 * child sets `pid_` back to -1, which tells the destructor that nothing is left to kill.
 */
#include "tests/window/program_copy.h"

// Before X11, whose macros (None, Bool, ...) would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/unit/spawn.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Long enough for a slow machine to start the web view; it only stops a hang.
constexpr auto Deadline = 60s;

// An X connection that closes with its scope. For an empty name XOpenDisplay gets null and takes
// the display from the DISPLAY variable; `display` is null when the connection fails.
struct TXDisplay {
  explicit TXDisplay(const std::string& name)
      : display(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {}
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
  // Xlib hands out items of format 32 as longs, whatever the size of a long, hence the cast. A
  // property of another type also gets this far, but with a count of 0.
  if (count == 1 && format == 32) value = *reinterpret_cast<unsigned long*>(data);
  XFree(data);
  return value;
}

// A shown top-level window of process `pid` that belongs to no other window (`transient`
// false), or one that does.
::Window FindWindow(Display* display, pid_t pid, bool transient) {
  ::Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  // The children come bottom first and the loop stops at the first match, so the lowest matching
  // window is returned.
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    ::Window owner = 0;
    // An empty optional equals no number, so a window without the property never matches.
    if (CardinalProperty(display, children[i], "_NET_WM_PID") == static_cast<unsigned long>(pid) &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable &&
        (XGetTransientForHint(display, children[i], &owner) != 0) == transient) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

// Whether process `pid` shows a popup window, such as a menu: one the window manager does not
// manage.
bool ShowsPopup(Display* display, pid_t pid) {
  ::Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return false;
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes;
    shown =
        CardinalProperty(display, children[i], "_NET_WM_PID") == static_cast<unsigned long>(pid) &&
        XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && attributes.override_redirect;
  }
  if (children) XFree(children);
  return shown;
}

}  // namespace

TProgramCopy::TProgramCopy() {
  char pattern[] = "/tmp/brambleby-copy-XXXXXX";
  // mkdtemp writes the unique name into `pattern` itself, so this has to be a writable array.
  folder_ = mkdtemp(pattern);
  stateHome_ = folder_ / "state";
  program_ = folder_ / "brambleby";
  fs::copy_file(BRAMBLEBY_EXECUTABLE, program_);
}

TProgramCopy::TProgramCopy(std::filesystem::path installedProgram) {
  char pattern[] = "/tmp/brambleby-copy-XXXXXX";
  folder_ = mkdtemp(pattern);
  stateHome_ = folder_ / "state";
  program_ = std::move(installedProgram);
}

// The child ends first, so that it can't write into the folder while it is being removed.
TProgramCopy::~TProgramCopy() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  // Install takes the owner's right to write away, and without it nothing in the folder could be
  // removed.
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
  RemoveDeep();
  fs::remove_all(folder_);
}

void TProgramCopy::ReplaceExecutable() const {
  // Linux refuses to write to an executable that is running, so the new one is written under
  // another name. The rename then swaps the name in one step, while the running process keeps the
  // old file.
  fs::copy_file(BRAMBLEBY_EXECUTABLE, folder_ / "brambleby.new");
  fs::rename(folder_ / "brambleby.new", folder_ / "brambleby");
}

void TProgramCopy::MoveDeep(std::size_t length) {
  TFileHandle folder(open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  // Each round adds a slash and 200 letters, 201 characters. From a folder path of 26 characters
  // and a `length` of 4096, `reached` goes 26, 227 and so on to 4046, which makes 21 rounds and a
  // path of 4247. Each folder is made and opened relative to the one before, so no call sees the
  // long path.
  for (std::size_t reached = folder_.string().size(); reached <= length; reached += 201) {
    deep_.push_back(std::string(200, 'd'));
    mkdirat(folder.Get(), deep_.back().c_str(), 0700);
    folder = TFileHandle(openat(folder.Get(), deep_.back().c_str(), O_PATH | O_DIRECTORY));
  }
  renameat(AT_FDCWD, (folder_ / "brambleby").c_str(), folder.Get(), "brambleby");
}

// Goes down one name at a time, as the whole path may be longer than a single call accepts. The
// folders are opened for reading rather than with O_PATH, because ProgramFolderEntries lists the
// last one.
TFileHandle TProgramCopy::OpenProgramFolder() const {
  TFileHandle folder(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (const std::string& name : deep_)
    folder = TFileHandle(openat(folder.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return folder;
}

std::vector<std::string> TProgramCopy::ProgramFolderEntries() const {
  std::vector<std::string> names;
  // fdopendir takes the descriptor over and closedir closes it, so it gets a duplicate instead of
  // the handle's own.
  DIR* folder = fdopendir(dup(OpenProgramFolder().Get()));
  while (const dirent* entry = folder ? readdir(folder) : nullptr) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (folder) closedir(folder);
  // readdir promises no order; sorted names let a test compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TProgramCopy::ReadBesideProgram(const std::string& name) const {
  TFileHandle file(openat(OpenProgramFolder().Get(), name.c_str(), O_RDONLY | O_CLOEXEC));
  std::string bytes;
  char buffer[4096];
  // A missing file and an empty one both give an empty string.
  for (ssize_t n; file && (n = read(file.Get(), buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

// The nested folders from the bottom up, as their paths are too long to remove by.
void TProgramCopy::RemoveDeep() const {
  if (deep_.empty()) return;
  const TFileHandle bottom = OpenProgramFolder();
  // The files go first, since a folder must be empty before it can be removed.
  for (const std::string& name : ProgramFolderEntries()) unlinkat(bottom.Get(), name.c_str(), 0);
  std::vector<TFileHandle> chain;
  chain.emplace_back(open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (const std::string& name : deep_)
    chain.emplace_back(openat(chain.back().Get(), name.c_str(), O_PATH | O_DIRECTORY));
  // chain[0] is `folder_`, so chain[i] is the parent of deep_[i]. With three nested folders `i`
  // runs 2, 1, 0, and each folder is empty by the time its turn comes.
  for (std::size_t i = deep_.size(); i-- > 0;)
    unlinkat(chain[i].Get(), deep_[i].c_str(), AT_REMOVEDIR);
}

fs::path TProgramCopy::StateFile() const {
  if (installed_) return stateHome_ / "brambleby" / "brambleby.dat";
  return folder_ / "brambleby.dat";
}

// Call it before Launch, which reads `user_` to choose the command and the environment.
bool TProgramCopy::RunWithoutRoot(std::string& why) {
  user_ = UserWithoutRoot(why);
  if (!user_) return false;
  fs::create_directory(stateHome_);
  fs::permissions(stateHome_, fs::perms::all);
  // Made while they can be, kept open for writing by whoever runs the copy.
  for (const char* name : {"stdout.txt", "stderr.txt"}) {
    std::ofstream(folder_ / name);
    fs::permissions(folder_ / name, fs::perms::all);
  }
  // mkdtemp made the folder for the tests' user alone; another user could not even enter it.
  fs::permissions(folder_, fs::perms::all);
  return true;
}

bool TProgramCopy::Install(std::string& why) {
  // Comes before the folder loses its write rights, since it still creates the state folder and
  // the output files in there.
  if (!RunWithoutRoot(why)) return false;
  installed_ = true;
  // Everyone may run it, nobody may write there.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  return true;
}

// Puts the command line and the environment together, sends both outputs to files in `folder_` and
// keeps the child's pid. That overwrites the pid of an earlier child, so wait for that one first,
// or the destructor will not end it.
void TProgramCopy::Launch(const std::vector<std::string>& arguments, bool withDisplay,
                          const TEnvironment& environment) {
  TSpawn spawn;
  // An installed copy runs as its user from the start: setpriv becomes that user and then runs
  // the program in its own place, under the same pid.
  if (user_ && user_->uid != geteuid()) {
    spawn.arguments = {"setpriv", "--reuid=" + std::to_string(user_->uid),
                       "--regid=" + std::to_string(user_->gid), "--clear-groups", "--"};
  }
  // A nested copy is named relative to `spawn.folder`, as its full path may be too long to run.
  spawn.arguments.push_back(deep_.empty() ? program_.string() : "./brambleby");
  spawn.arguments.insert(spawn.arguments.end(), arguments.begin(), arguments.end());
  // The user's preferences are the copy's own too, in a folder its user may write.
  spawn.environment = {{"GDK_BACKEND", "x11"},
                       {"XDG_STATE_HOME", stateHome_.string()},
                       {"XDG_CONFIG_HOME", (stateHome_ / "config").string()}};
  if (!display_.empty()) spawn.environment.emplace_back("DISPLAY", display_);
  // The tests' runtime folder is root's alone: another user's copy keeps what the engine puts
  // there under its home folder below.
  if (user_ && user_->uid != geteuid())
    spawn.environment.emplace_back("XDG_RUNTIME_DIR", std::nullopt);
  // A test may name a variable that is already in the list, as the Wayland test does with
  // GDK_BACKEND, so these stay behind the defaults.
  for (const auto& [name, value] : environment) spawn.environment.emplace_back(name, value);
  // The web view keeps its caches and data under the home folder.
  if (user_) spawn.environment.emplace_back("HOME", stateHome_.string());
  if (!withDisplay) {
    spawn.environment.emplace_back("DISPLAY", std::nullopt);
    spawn.environment.emplace_back("WAYLAND_DISPLAY", std::nullopt);
  }
  // O_TRUNC empties both files at each launch, so Output and ErrorOutput tell of the latest run
  // only.
  const TFileHandle output(
      open((folder_ / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  const TFileHandle errors(
      open((folder_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  spawn.output = output.Get();
  spawn.errorOutput = errors.Get();
  // `spawn` holds bare descriptors, so this handle and the two above must live until Spawn
  // returns.
  const TFileHandle folder = deep_.empty() ? TFileHandle() : OpenProgramFolder();
  spawn.folder = folder.Get();
  pid_ = Spawn(spawn);
}

bool TProgramCopy::Start(const std::string& display, const TEnvironment& environment) {
  display_ = display;
  Launch({}, true, environment);
  // The X server may give a new process the window id of the last run; WaitForWindow would pass
  // over that window if the old id were still here.
  window_ = 0;
  return WaitForWindow();
}

bool TProgramCopy::WaitForWindow() {
  TXDisplay x(display_);
  if (!x.display) return false;
  // After a box at start this is the box's id, so the box is not taken for the main window while
  // it still shows.
  const unsigned long before = window_;
  const auto end = std::chrono::steady_clock::now() + Deadline;
  while (std::chrono::steady_clock::now() < end) {
    // Overwritten at each poll, with 0 when nothing shows, so `window_` can be relied on only
    // after a result of true.
    window_ = FindWindow(x.display, pid_, false);
    if (window_ && window_ != before) return true;
    // A copy that could not start does not keep the test waiting.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The child is reaped and the system may reuse its pid, so the destructor must not signal
      // it.
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

bool TProgramCopy::LiesAbove(const TProgramCopy& other) const {
  TXDisplay x(display_);
  ::Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x.display, DefaultRootWindow(x.display), &root, &parent, &children, &count))
    return false;
  // Bottom first.
  ::Window* const end = children + count;
  ::Window* const mine = std::find(children, end, static_cast<::Window>(window_));
  // The second search covers only the windows below `mine` and returns `mine` when it finds
  // nothing. In the order other, third, mine it stops at the first place, so the result is true;
  // if either window is absent, it is false.
  const bool above =
      mine != end && std::find(children, mine, static_cast<::Window>(other.window_)) != mine;
  if (children) XFree(children);
  return above;
}

// Looks for a shown window with a transient hint and leaves `window_` alone, so keys and close
// requests still go to the main window.
bool TProgramCopy::WaitForBox() const {
  TXDisplay x(display_);
  const auto end = std::chrono::steady_clock::now() + Deadline;
  while (x.display && std::chrono::steady_clock::now() < end) {
    if (FindWindow(x.display, pid_, true)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

bool TProgramCopy::WaitForMenu() const {
  TXDisplay x(display_);
  const auto end = std::chrono::steady_clock::now() + Deadline;
  while (x.display && std::chrono::steady_clock::now() < end) {
    if (ShowsPopup(x.display, pid_)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

void TProgramCopy::Type(std::string_view text) const {
  std::vector<unsigned long> keys;
  // XStringToKeysym knows a letter or digit by the character itself, but a space only by its name.
  for (char c : text)
    keys.push_back(c == ' ' ? XK_space : XStringToKeysym(std::string(1, c).c_str()));
  PressKeys(keys);
}

void TProgramCopy::PressKey(unsigned keysym, const std::vector<unsigned>& modifiers) const {
  TXDisplay x(display_);
  // XTest keys go to whichever window has the focus, not to a named one, so the focus is set
  // first.
  XSetInputFocus(x.display, window_, RevertToParent, CurrentTime);
  for (unsigned modifier : modifiers)
    XTestFakeKeyEvent(x.display, XKeysymToKeycode(x.display, modifier), True, CurrentTime);
  const KeyCode key = XKeysymToKeycode(x.display, keysym);
  XTestFakeKeyEvent(x.display, key, True, CurrentTime);
  XTestFakeKeyEvent(x.display, key, False, CurrentTime);
  // The server keeps a key held until its release, so a modifier left down would change the keys
  // that follow.
  for (unsigned modifier : modifiers)
    XTestFakeKeyEvent(x.display, XKeysymToKeycode(x.display, modifier), False, CurrentTime);
  // Returns once the server has handled the requests, not once the program has reacted; a test has
  // to wait for the effect itself.
  XSync(x.display, False);
}

void TProgramCopy::PressKeys(const std::vector<unsigned long>& keys) const {
  TXDisplay x(display_);
  XSetInputFocus(x.display, window_, RevertToParent, CurrentTime);
  for (KeySym symbol : keys) {
    const KeyCode key = XKeysymToKeycode(x.display, symbol);
    XTestFakeKeyEvent(x.display, key, True, CurrentTime);
    XTestFakeKeyEvent(x.display, key, False, CurrentTime);
  }
  XSync(x.display, False);
}

std::string TProgramCopy::Caption() const {
  TXDisplay x(display_);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // The length counts units of 4 bytes, so 1024 allows a caption of up to 4096 bytes. Without the
  // property `data` stays null and the caption is empty.
  XGetWindowProperty(x.display, window_, XInternAtom(x.display, "_NET_WM_NAME", False), 0, 1024,
                     False, XInternAtom(x.display, "UTF8_STRING", False), &type, &format, &count,
                     &after, &data);
  std::string caption = data ? std::string(reinterpret_cast<char*>(data), count) : "";
  if (data) XFree(data);
  return caption;
}

std::pair<std::string, std::string> TProgramCopy::WindowClass() const {
  TXDisplay x(display_);
  XClassHint hint{};
  if (!XGetClassHint(x.display, window_, &hint)) return {};
  std::pair<std::string, std::string> names{hint.res_name, hint.res_class};
  // Xlib allocates the two names separately, so each is freed, after the pair has copied them. A
  // window without a class gives two empty strings.
  XFree(hint.res_name);
  XFree(hint.res_class);
  return names;
}

// Sends the message a window manager sends for its close button: WM_DELETE_WINDOW inside
// WM_PROTOCOLS. It is a request only; the program may show a box instead of ending, so follow it
// with WaitForExit or WaitForBox.
void TProgramCopy::RequestClose() const {
  TXDisplay x(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window_;
  event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(x.display, window_, False, NoEventMask, &event);
  XFlush(x.display);
}

// Needs a launched child that has not been reaped: for a pid of -1, kill addresses every process
// the caller may signal.
void TProgramCopy::Signal(int signal) const {
  kill(pid_, signal);
}

std::optional<int> TProgramCopy::WaitForExit(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    // waitpid has no time limit of its own, so it is polled without blocking until the deadline.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A child ended by a signal gives nothing, just as a timeout does. Pid() tells them apart:
      // it is -1 after the signal, while after a timeout it still names the running child, which
      // the destructor then ends.
      if (!WIFEXITED(status)) return std::nullopt;
      return WEXITSTATUS(status);
    }
    std::this_thread::sleep_for(10ms);
  }
  return std::nullopt;
}

namespace {

// A file that can't be opened gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

std::string TProgramCopy::Output() const {
  return ReadText(folder_ / "stdout.txt");
}

std::string TProgramCopy::ErrorOutput() const {
  return ReadText(folder_ / "stderr.txt");
}

// The copy's earlier process must have ended and been waited for. A failed ASSERT_TRUE leaves only
// this function; the calling test goes on.
void ExpectTheNextStartReadsIt(TProgramCopy& program) {
  ASSERT_TRUE(program.Start());
  EXPECT_EQ(program.Caption(), "Brambleby");
  program.RequestClose();
  EXPECT_EQ(program.WaitForExit(), 0);
}
