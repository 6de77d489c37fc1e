#pragma once

// a * b / c rounded to the nearest integer, halves away from zero, without overflowing on the way:
// how the font's height follows the screen's resolution, and the window's layout its font.
inline int MulDiv(int a, int b, int c) {
  long long n = static_cast<long long>(a) * b;
  long long d = c;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  long long q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  return static_cast<int>(q);
}
