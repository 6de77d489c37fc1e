#include "tests/window/xvfb_display.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

TXvfbServer StartXvfb() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe for Xvfb");
  const pid_t server = fork();
  if (server == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(pipeEnds[0]);
    // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
    const std::string fd = std::to_string(pipeEnds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string number;
  char c;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeEnds[0]);
  if (server < 0 || number.empty()) throw std::runtime_error("Xvfb did not start");
  return {server, ":" + number};
}

void StartXvfbIfNoDisplay() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
  setenv("DISPLAY", StartXvfb().display.c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
}
