#pragma once

#include <gtkmm/window.h>

#include <utility>
#include <vector>

// Input through the X server (XTEST), as a user's keyboard and mouse give it.

// Where the window's top-left corner is on the screen.
std::pair<int, int> ScreenPosition(Gtk::Window& window);
// Gives `window` the X input focus.
void FocusWindow(Gtk::Window& window);
// Presses and releases `keysym` while the `modifiers` (keysyms too) are held.
void FakeKey(Gtk::Window& window, unsigned keysym, const std::vector<unsigned>& modifiers);
// Drags with the left button from the point (x, y) of `widget` by `dx` pixels to the right.
void FakeDrag(Gtk::Widget& widget, double x, double y, int dx);
// Clicks `button` at the point (x, y) of `widget`.
void FakeClick(Gtk::Widget& widget, double x, double y, unsigned button);
