#pragma once

#include <sigc++/connection.h>

// Ends every page process of this program that holds more than `limit` megabytes of memory of its
// own. The engine measures its pages itself, but only between their scripts: a page that fills
// memory in one loop is never measured and takes the machine's memory. This watch measures the
// page processes from outside, as often as the engine does.
class TPageMemoryWatch {
 public:
  explicit TPageMemoryWatch(unsigned limit);
  ~TPageMemoryWatch();
  TPageMemoryWatch(const TPageMemoryWatch&) = delete;
  TPageMemoryWatch& operator=(const TPageMemoryWatch&) = delete;

  // Whether the watch has ended a process since the last call.
  bool TakeEnded();

 private:
  void Measure();

  unsigned limit_;
  bool ended_ = false;
  sigc::connection timer_;
};
