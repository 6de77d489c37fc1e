#pragma once

namespace Gdk {
class Display;
}

struct TScreenRect {
  int left, top, width, height;
};

// The rectangle that bounds all monitors of the display.
TScreenRect VirtualScreen(Gdk::Display& display);

// The display's pixels per inch, as text is rendered (96 when the desktop says nothing).
int DisplayPixelsPerInch();

// The top-left corner that centres a window of the given outer size on the desktop; never left
// of or above the desktop's own corner.
struct TScreenPoint {
  int x, y;
  bool operator==(const TScreenPoint&) const = default;
};
TScreenPoint DesktopCenter(const TScreenRect& desktop, int width, int height);
