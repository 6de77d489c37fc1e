/*
 * Starts an Xvfb process and learns its display number from a pipe, blocking until the server has
 * written the number and a newline. The number then goes into the environment, which has to happen
 * before GTK opens its display.
 */
#include "tests/window/xvfb_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "tests/unit/spawn.h"

TXvfbServer StartXvfb() {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for Xvfb");
  // Xvfb picks a free display number and writes it to the pipe once it accepts clients.
  TSpawn spawn;
  spawn.arguments = EndingWithTheTests({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]),
                                        "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  spawn.kept = {pipeEnds[1]};
  pid_t server = -1;
  try {
    server = Spawn(spawn);
  } catch (...) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    throw;
  }
  // If the parent kept this write end, the read below would never see the end of the pipe when
  // Xvfb exits early.
  close(pipeEnds[1]);
  std::string number;
  char c;
  while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeEnds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  return {server, ":" + number};
}

void StartXvfbIfNoDisplay() {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return;
  setenv("DISPLAY", StartXvfb().display.c_str(), 1);
  setenv("GDK_BACKEND", "x11", 1);
}
