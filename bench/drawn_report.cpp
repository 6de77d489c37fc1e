/*
 * Hooks the frame clock's after-paint signal and reports the first frame that meets the
 * conditions; the window needs its surface before the call.
 */
#include "bench/drawn_report.h"

#include <unistd.h>

void ReportWhenDrawn(Gtk::Window& window, int fd, std::function<bool()> ready) {
  struct TReport {
    Gtk::Window* window;
    int fd;
    std::function<bool()> ready;
  };
  g_signal_connect_data(
      gdk_surface_get_frame_clock(window.get_surface()->gobj()), "after-paint",
      G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
        auto* report = static_cast<TReport*>(data);
        if (report->fd < 0 || !report->window->get_mapped() || !report->ready()) return;
        const char byte = 1;
        if (write(report->fd, &byte, 1) != 1) _exit(2);
        close(report->fd);
        // The handler stays connected, so -1 marks the byte as sent and later frames return early.
        report->fd = -1;
      }),
      new TReport{&window, fd, std::move(ready)},
      +[](gpointer data, GClosure*) { delete static_cast<TReport*>(data); }, GConnectFlags{});
}
