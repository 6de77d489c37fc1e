#include "widgets/display_loss.h"

#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

namespace {

std::function<int()> lastWords;
// The handler that was there before: GDK's, which ends the process at once.
XIOErrorHandler gdkHandler = nullptr;

// Xlib ends the process itself if this returns, so it never does.
int DisplayLost(Display* display) {
  if (!lastWords) return gdkHandler ? gdkHandler(display) : 0;
  const int status = lastWords();
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace

void OnDisplayLost(std::function<int()> words) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  if (!gdkHandler) gdkHandler = XSetIOErrorHandler(DisplayLost);
  lastWords = std::move(words);
}
