/*
 * Turns points of GTK widgets into screen pixels and sends key, motion and button events through
 * XTEST, so that they reach the program by way of the X server. Such events name no window: keys
 * go to whatever has the X focus and clicks to whatever lies under the pointer, so a key needs its
 * window focused beforehand. The functions that send input end with a flush, which does not wait
 * for the program to handle it.
 */
#include "tests/window/x_input.h"

#include <X11/extensions/XTest.h>

#include <utility>

#include "widgets/x11_handles.h"

namespace {

Display* XDisplayOf(Gtk::Widget& widget) {
  return ::XDisplayOf(widget.get_display()->gobj());
}

::Window XWindowOf(Gtk::Widget& widget) {
  return ::XWindowOf(widget.get_native()->get_surface()->gobj());
}

// The point (x, y) of `widget` on the screen.
std::pair<int, int> RootPoint(Gtk::Widget& widget, double x, double y) {
  Gtk::Widget& window = dynamic_cast<Gtk::Widget&>(*widget.get_native());
  double windowX = x, windowY = y;
  widget.translate_coordinates(window, x, y, windowX, windowY);
  Display* display = XDisplayOf(window);
  int rootX = 0, rootY = 0;
  ::Window child;
  XTranslateCoordinates(display, XWindowOf(window), DefaultRootWindow(display),
                        static_cast<int>(windowX), static_cast<int>(windowY), &rootX, &rootY,
                        &child);
  return {rootX, rootY};
}

}  // namespace

std::pair<int, int> ScreenPosition(Gtk::Window& window) {
  return RootPoint(window, 0, 0);
}

void FocusWindow(Gtk::Window& window) {
  XSetInputFocus(XDisplayOf(window), XWindowOf(window), RevertToParent, CurrentTime);
  XFlush(XDisplayOf(window));
}

void FakeKey(Gtk::Window& window, unsigned keysym, const std::vector<unsigned>& modifiers) {
  Display* display = XDisplayOf(window);
  for (unsigned modifier : modifiers) {
    // XTEST takes key codes, not characters, so a shifted character needs Shift among the
    // modifiers: Ctrl+Plus on a US keyboard is XK_equal with Control and Shift.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, CurrentTime);
  }
  const KeyCode key = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  // A modifier left down would alter the keys sent after this one.
  for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, *modifier), False, CurrentTime);
  }
  XFlush(display);
}

void FakeDrag(Gtk::Widget& widget, double x, double y, int dx) {
  Display* display = XDisplayOf(widget);
  const auto [rootX, rootY] = RootPoint(widget, x, y);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  // Several steps, so that the drag is seen to move before the button comes up.
  for (int step = 1; step <= 4; ++step) {
    // Multiplying before dividing makes the last step land on dx exactly: a dx of 10 gives 2, 5, 7
    // and 10. The 20 is a delay in milliseconds; CurrentTime, being 0, means none.
    XTestFakeMotionEvent(display, -1, rootX + dx * step / 4, rootY, 20);
  }
  XTestFakeButtonEvent(display, 1, False, 20);
  XFlush(display);
}

void FakeClick(Gtk::Widget& widget, double x, double y, unsigned button) {
  Display* display = XDisplayOf(widget);
  const auto [rootX, rootY] = RootPoint(widget, x, y);
  XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(display, button, True, CurrentTime);
  XTestFakeButtonEvent(display, button, False, CurrentTime);
  XFlush(display);
}
