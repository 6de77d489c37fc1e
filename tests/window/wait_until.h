#pragma once

#include <chrono>
#include <thread>

// Waits, without running the main loop, until `done` holds (something another process does);
// false if it does not within `deadline`, which only stops a hang.
template <class TDone>
bool WaitUntil(TDone done, std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
