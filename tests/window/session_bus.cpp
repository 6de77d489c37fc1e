/*
 * Starts a private dbus-daemon in a child process, learns its address through a pipe, and on
 * destruction stops it before deleting its runtime folder.
 */
#include "tests/window/session_bus.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

TSessionBus::TSessionBus() {
  char pattern[] = "/tmp/brambleby-bus-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no runtime folder for dbus-daemon");
  runtimeFolder_ = pattern;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for dbus-daemon");
  pid_ = fork();
  if (pid_ == 0) {
    // The setting survives exec, so the daemon ends even if the destructor never runs.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(pipeEnds[0]);
    setenv("XDG_RUNTIME_DIR", runtimeFolder_.c_str(), 1);
    // It listens on a socket of its own choosing and writes its address once it accepts clients.
    const std::string fd = "--print-address=" + std::to_string(pipeEnds[1]);
    execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", fd.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held this end open, a child that failed to exec would leave the read below
  // waiting forever instead of reaching end of file.
  close(pipeEnds[1]);
  char c;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') address_ += c;
  close(pipeEnds[0]);
  if (pid_ < 0 || address_.empty()) throw std::runtime_error("dbus-daemon did not start");
}

TSessionBus::~TSessionBus() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  std::error_code ignored;
  std::filesystem::remove_all(runtimeFolder_, ignored);
}
