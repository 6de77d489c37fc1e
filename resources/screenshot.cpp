// Takes one screenshot of the program's window for the metainfo, on an X display where it is the
// only window (scripts/screenshots starts it so under Xvfb):
//   screenshot OUT.png WIDTH HEIGHT [KEY...]
// waits for the window, gives it WIDTH x HEIGHT (0 0 keeps its size), presses each KEY (an X key
// name: F5, Escape) in it, and saves what the window shows as a PNG.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Time for the window to draw what a step changed: no test, only a picture.
constexpr auto Settle = 1500ms;

struct TGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest shown top-level window, once there is one; none after half a minute.
Window WaitForWindow(Display* display) {
  const auto end = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < end) {
    Window root = 0, parent = 0, *children = nullptr, largest = 0;
    unsigned count = 0;
    int largestArea = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      XGetWindowAttributes(display, children[i], &attributes);
      if (attributes.map_state == IsViewable &&
          attributes.width * attributes.height > largestArea) {
        largestArea = attributes.width * attributes.height;
        largest = children[i];
      }
    }
    if (children) XFree(children);
    if (largest) return largest;
    std::this_thread::sleep_for(100ms);
  }
  return 0;
}

TGeometry GeometryOf(Display* display, Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  return {attributes.x, attributes.y, attributes.width, attributes.height};
}

void PressKey(Display* display, const char* name) {
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(name));
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XSync(display, False);
}

// One colour of a true-colour pixel, as 0 to 255.
guchar Channel(unsigned long pixel, unsigned long mask) {
  const int shift = __builtin_ctzl(mask);
  return static_cast<guchar>(((pixel & mask) >> shift) * 255 / (mask >> shift));
}

// What the screen shows in `area`, as 8-bit RGB rows.
std::vector<guchar> Pixels(Display* display, const TGeometry& area) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  std::vector<guchar> pixels;
  if (!image) return pixels;
  pixels.reserve(static_cast<std::size_t>(area.width * area.height * 3));
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      for (const unsigned long mask : {image->red_mask, image->green_mask, image->blue_mask})
        pixels.push_back(Channel(pixel, mask));
    }
  }
  XDestroyImage(image);
  return pixels;
}

bool SavePng(std::vector<guchar>& pixels, const TGeometry& area, const char* path) {
  GdkPixbuf* picture =
      gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, FALSE, 8, area.width, area.height,
                               area.width * 3, nullptr, nullptr);
  GError* error = nullptr;
  const bool saved = gdk_pixbuf_save(picture, path, "png", &error, "compression", "9", nullptr);
  if (!saved) {
    std::fprintf(stderr, "screenshot: %s: %s\n", path, error->message);
    g_error_free(error);
  }
  g_object_unref(picture);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: screenshot OUT.png WIDTH HEIGHT [KEY...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "screenshot: no X display\n");
    return 1;
  }
  const Window window = WaitForWindow(display);
  if (!window) {
    std::fprintf(stderr, "screenshot: no window showed\n");
    return 1;
  }
  // The pointer stays out of the picture.
  XTestFakeMotionEvent(display, -1, DisplayWidth(display, 0) - 1, DisplayHeight(display, 0) - 1,
                       CurrentTime);
  const int width = std::stoi(argv[2]), height = std::stoi(argv[3]);
  if (width > 0 && height > 0) {
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
  }
  XSync(display, False);
  std::this_thread::sleep_for(Settle);
  for (int i = 4; i < argc; ++i) {
    PressKey(display, argv[i]);
    std::this_thread::sleep_for(Settle);
  }
  const TGeometry area = GeometryOf(display, window);
  std::vector<guchar> pixels = Pixels(display, area);
  const bool saved = !pixels.empty() && SavePng(pixels, area, argv[1]);
  XCloseDisplay(display);
  return saved ? 0 : 1;
}
