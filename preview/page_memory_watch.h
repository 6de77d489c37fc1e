#pragma once

#include <sigc++/connection.h>
#include <sys/types.h>

#include <functional>
#include <vector>

// The most memory, in megabytes, that the page's process may take before it is ended: half of the
// machine's memory, and never more than 2048. A page typed by hand needs a few hundred megabytes at
// most, and 2048 leaves room for data-heavy experiments, while half of a small machine's memory
// still leaves the desktop and the editor enough to go on with.
unsigned PageMemoryLimit();

// Measures every page process of this program, twice a second, and tells `overLimit` of each
// that holds more than `limit` megabytes of memory of its own. The processes are looked for again
// only when told that they may have changed, or when one has gone: a measurement reads one file
// for each. The engine measures its pages
// itself, but only between their scripts: a page that fills memory in one loop is never measured
// there, so the limit is kept from outside, here, and only here.
class TPageMemoryWatch {
 public:
  TPageMemoryWatch(unsigned limit, std::function<void(pid_t process)> overLimit);
  ~TPageMemoryWatch();
  TPageMemoryWatch(const TPageMemoryWatch&) = delete;
  TPageMemoryWatch& operator=(const TPageMemoryWatch&) = delete;

  // The page processes may have changed (a page has been committed, a process has ended).
  void Rescan() { stale_ = true; }

 private:
  void Measure();

  unsigned limit_;
  std::function<void(pid_t)> overLimit_;
  std::vector<pid_t> pages_;
  bool stale_ = true;
  sigc::connection timer_;
};
