#pragma once

#include <chrono>

// When the editor is written while the program runs. A change starts the delay unless it runs
// already, so that no change waits much longer than the delay, however long the typing goes
// on; when the delay ends the write starts, or, while another is still in flight, as soon as
// that one ends. A failed write is tried again at the next change, and also, when nothing
// changes, after a while that grows with each failure in a row.
class TWriteSchedule {
 public:
  static constexpr std::chrono::milliseconds Delay{2000};
  static constexpr std::chrono::milliseconds LongestRetryDelay{60000};

  // How long to wait after the `failures`-th failed write in a row before it is tried again
  // (as a change is): the delay, doubled with each further failure, up to the longest.
  static std::chrono::milliseconds RetryDelay(int failures);

  // Something changed; true when the delay is to start.
  bool Changed();
  // The delay ran out; true when the write is to start now.
  bool DelayEnded();
  void WriteStarted();
  // The write in flight ended; true when the next is to start now.
  bool WriteEnded();
  // Everything was written at once (at a close); a running delay may stop.
  void WrittenNow();

 private:
  bool delaying_ = false;
  bool writing_ = false;
  // The delay ran out during a write.
  bool due_ = false;
};
