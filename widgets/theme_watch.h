#pragma once

#include <sigc++/connection.h>

#include <functional>

// Tells of each change of the theme while the program runs (another theme, or a dark one asked
// for), once the loop is idle again: only then has the theme been loaded anew, so that its
// colours can be looked up.
class TThemeWatch {
 public:
  explicit TThemeWatch(std::function<void()> changed);
  // The theme's settings outlive whoever watches them.
  ~TThemeWatch();
  TThemeWatch(const TThemeWatch&) = delete;
  TThemeWatch& operator=(const TThemeWatch&) = delete;

 private:
  void Changed();

  std::function<void()> changed_;
  sigc::connection themeName_, preferDark_, pending_;
};
