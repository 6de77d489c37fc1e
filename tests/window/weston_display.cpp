#include "tests/window/weston_display.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char SocketName[] = "wayland-test";

// True once the compositor takes connections on `socket`.
bool Accepts(const std::string& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return connected;
}

// The runtime folders, removed when the process ends; kept when weston fails, for its log.
std::vector<std::string>& RuntimeFolders() {
  static std::vector<std::string> folders;
  return folders;
}

void RemoveRuntimeFolders() {
  std::error_code ignored;
  for (const std::string& folder : RuntimeFolders()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace

TWestonServer StartWeston() {
  // Wayland wants the runtime folder to be the user's alone; mkdtemp makes it so.
  std::string runtime = std::filesystem::temp_directory_path() / "brambleby-weston-XXXXXX";
  if (!mkdtemp(runtime.data())) throw std::runtime_error("no runtime folder for weston");
  const pid_t compositor = fork();
  if (compositor == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string log = "--log=" + runtime + "/weston.log";
    execlp("weston", "weston", "--backend=headless-backend.so", "--socket", SocketName,
           "--width=1280", "--height=1024", "--idle-time=0", "--no-config", log.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  if (compositor < 0) throw std::runtime_error("weston did not start");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Accepts(runtime + "/" + SocketName)) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("weston did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (RuntimeFolders().empty()) std::atexit(RemoveRuntimeFolders);
  RuntimeFolders().push_back(runtime);
  return {compositor, runtime, SocketName};
}

void StartHeadlessWeston() {
  const TWestonServer server = StartWeston();
  setenv("XDG_RUNTIME_DIR", server.runtimeFolder.c_str(), 1);
  unsetenv("DISPLAY");
  setenv("WAYLAND_DISPLAY", server.socket.c_str(), 1);
  setenv("GDK_BACKEND", "wayland", 1);
}
