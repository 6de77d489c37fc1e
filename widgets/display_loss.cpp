#include "widgets/display_loss.h"

#include <X11/Xlib.h>
#include <gdk/wayland/gdkwayland.h>
#include <gdk/x11/gdkx.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <utility>

namespace {

std::function<int()> lastWords;
// The handler that was there before: GDK's, which ends the process at once.
XIOErrorHandler gdkHandler = nullptr;
bool watchingWaylandMessages = false;

[[noreturn]] void SayLastWordsAndEnd() {
  const int status = lastWords();
  std::fflush(nullptr);
  _exit(status);
}

// Xlib ends the process itself if this returns, so it never does.
int XDisplayLost(Display* display) {
  if (!lastWords) return gdkHandler ? gdkHandler(display) : 0;
  SayLastWordsAndEnd();
}

// On Wayland, GDK has no hook: it says one of these and ends the process, whether it finds the
// compositor gone while reading events or while sending requests.
constexpr std::string_view WaylandLossMessages[] = {
    "Error reading events from display",
    "Error flushing display",
};

bool SaysWaylandIsLost(const GLogField* fields, gsize count) {
  std::string_view domain, message;
  for (gsize i = 0; i < count; ++i) {
    const std::string_view key = fields[i].key;
    const auto* value = static_cast<const char*>(fields[i].value);
    if (fields[i].length >= 0 || !value) continue;  // not text
    if (key == "GLIB_DOMAIN") domain = value;
    if (key == "MESSAGE") message = value;
  }
  if (domain != "Gdk") return false;
  for (std::string_view loss : WaylandLossMessages) {
    if (message.starts_with(loss)) return true;
  }
  return false;
}

// GDK logs through GLib's structured log, which only a writer sees.
GLogWriterOutput WriteLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  const GLogWriterOutput written = g_log_writer_default(level, fields, count, nullptr);
  if (lastWords && SaysWaylandIsLost(fields, count)) SayLastWordsAndEnd();
  return written;
}

}  // namespace

void OnDisplayLost(std::function<int()> words) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  if (GDK_IS_X11_DISPLAY(display)) {
    if (!gdkHandler) gdkHandler = XSetIOErrorHandler(XDisplayLost);
  } else if (GDK_IS_WAYLAND_DISPLAY(display)) {
    if (!watchingWaylandMessages) g_log_set_writer_func(WriteLog, nullptr, nullptr);
    watchingWaylandMessages = true;
  } else {
    return;
  }
  lastWords = std::move(words);
}
