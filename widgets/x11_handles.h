#pragma once

#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

// The Xlib handles of a GDK display and surface on X11, for what GTK leaves to Xlib: placing the
// window before it is mapped, and the tests' input through the display. GTK 4.18 deprecates
// these calls, with GDK's whole X11 interface, and offers nothing in their place; they still
// work there, so they are made here alone, with that deprecation silenced from 4.18 on.
#if GTK_CHECK_VERSION(4, 18, 0)
#define BRAMBLEBY_BEGIN_X11_CALLS G_GNUC_BEGIN_IGNORE_DEPRECATIONS
#define BRAMBLEBY_END_X11_CALLS G_GNUC_END_IGNORE_DEPRECATIONS
#else
#define BRAMBLEBY_BEGIN_X11_CALLS
#define BRAMBLEBY_END_X11_CALLS
#endif

BRAMBLEBY_BEGIN_X11_CALLS
inline Display* XDisplayOf(GdkDisplay* display) {
  return gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(display));
}

inline Window XWindowOf(GdkSurface* surface) {
  return gdk_x11_surface_get_xid(surface);
}
BRAMBLEBY_END_X11_CALLS
