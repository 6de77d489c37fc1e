#pragma once

#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include <functional>

// For a start measured from another process: once the shown `window` has been drawn with
// `ready` holding, writes one byte to `fd`. The application runs on, so that what follows the
// first frame (the layout of a long text) is measured too.
void ReportWhenDrawn(Gtk::Window& window, int fd, std::function<bool()> ready);
