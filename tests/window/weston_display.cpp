/*
 * Starts a headless weston in a temporary runtime folder and waits until its socket takes
 * connections. StartWeston leaves this process's environment alone and returns what is needed to
 * reach the server; StartHeadlessWeston then points the process at it. That has to come before GTK
 * opens its display, which is when these variables count.
 */
#include "tests/window/weston_display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/spawn.h"

namespace {

constexpr char SocketName[] = "wayland-test";

// True once the compositor takes connections on `socket`.
bool Accepts(const std::string& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The structure is zeroed and its last byte left out of the copy, so the path stays
  // null-terminated.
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
  // Replaces the X's in place, so from here on `runtime` holds the real folder name.
  if (!mkdtemp(runtime.data())) throw std::runtime_error("no runtime folder for weston");
  TSpawn spawn;
  spawn.arguments = EndingWithTheTests(
      {"weston", "--backend=headless-backend.so", "--socket", SocketName, "--width=1280",
       "--height=1024", "--idle-time=0", "--no-config", "--log=" + runtime + "/weston.log"});
  spawn.environment = {{"XDG_RUNTIME_DIR", runtime}};
  const pid_t compositor = Spawn(spawn);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!Accepts(runtime + "/" + SocketName)) {
    // With WNOHANG, waitpid returns 0 while weston runs and its process id once it has exited, so
    // an early exit is reported without waiting out the 30 seconds.
    if (std::chrono::steady_clock::now() > deadline ||
        waitpid(compositor, nullptr, WNOHANG) == compositor)
      throw std::runtime_error("weston did not start; its log is in " + runtime);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Registered once, for the first server. The call to RuntimeFolders has already constructed the
  // static list, so at exit the handler runs before the list is destroyed.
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
