/*
 * Reads the environment again on each call, so the display that was started and the answer given
 * to tests agree while BRAMBLEBY_TEST_BACKEND stays unchanged.
 */
#include "tests/window/test_display.h"

#include <cstdlib>
#include <string_view>

#include "tests/window/weston_display.h"
#include "tests/window/xvfb_display.h"

namespace {

bool WaylandAsked() {
  const char* backend = std::getenv("BRAMBLEBY_TEST_BACKEND");
  return backend && std::string_view(backend) == "wayland";
}

}  // namespace

void StartTestDisplay() {
  if (WaylandAsked()) {
    StartHeadlessWeston();
  } else {
    StartXvfbIfNoDisplay();
  }
}

bool OnWayland() {
  return WaylandAsked();
}
