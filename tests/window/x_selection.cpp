/*
 * Plays the part of a pasting X client: on a connection of its own it makes a window that is never
 * mapped, asks the selection's owner for UTF8_STRING, and takes the answer from a property of that
 * window. One end time, set at the start, bounds the waits for an owner, for the answer and for
 * the pieces together.
 */
#include "tests/window/x_selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

namespace {

// The next event of `type` for `window`, or false at `end`.
bool WaitForEvent(Display* display, ::Window window, int type,
                  std::chrono::steady_clock::time_point end, XEvent& event) {
  while (std::chrono::steady_clock::now() < end) {
    // Takes only events of this type off the queue; others stay there for a later call with their
    // type.
    if (XCheckTypedWindowEvent(display, window, type, &event)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Takes the property's value off the window; its type in `type`.
std::string TakeProperty(Display* display, ::Window window, Atom property, Atom& type) {
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads the whole value, and the True deletes it from the window, which is what tells an INCR
  // owner to send the next piece.
  XGetWindowProperty(display, window, property, 0, ~0L, True, AnyPropertyType, &type, &format,
                     &count, &after, &data);
  std::string value;
  // The format is in bits per item, so 5 items of format 8 are 5 bytes.
  if (data) value.assign(reinterpret_cast<char*>(data), count * (format / 8));
  if (data) XFree(data);
  return value;
}

}  // namespace

std::optional<std::string> ReadXSelection(const std::string& displayName, const char* selection,
                                          std::chrono::milliseconds deadline) {
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display) return std::nullopt;
  const auto end = std::chrono::steady_clock::now() + deadline;
  const ::Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  // Selected before the conversion is asked for, so that the news of the first piece cannot be
  // missed. SelectionNotify needs no mask.
  XSelectInput(display, window, PropertyChangeMask);
  const Atom property = XInternAtom(display, "BRAMBLEBY_TEST_SELECTION", False);
  const Atom selectionAtom = XInternAtom(display, selection, False);
  while (XGetSelectionOwner(display, selectionAtom) == None &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XConvertSelection(display, selectionAtom, XInternAtom(display, "UTF8_STRING", False), property,
                    window, CurrentTime);
  XFlush(display);
  std::optional<std::string> text;
  XEvent event;
  // An owner that cannot give the text as asked answers with the property None.
  if (WaitForEvent(display, window, SelectionNotify, end, event) &&
      event.xselection.property != None) {
    Atom type = None;
    std::string value = TakeProperty(display, window, property, type);
    if (type != XInternAtom(display, "INCR", False)) {
      text = value;
    } else {
      // Each piece comes as a new value of the property, which is deleted to ask for the next;
      // an empty one ends the text.
      std::string pieces;
      while (WaitForEvent(display, window, PropertyNotify, end, event)) {
        // Deleting the property is reported here too, with another state.
        if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue) continue;
        const std::string piece = TakeProperty(display, window, property, type);
        XFlush(display);
        // The news of a value taken already.
        if (type == None) continue;
        if (piece.empty()) {
          // Set only at the closing empty piece, so a transfer cut short by the deadline gives
          // nothing instead of half a text.
          text = pieces;
          break;
        }
        pieces += piece;
      }
    }
  }
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return text;
}
