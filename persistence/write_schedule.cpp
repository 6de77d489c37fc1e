/*
 * Three flags decide when a write may start; there is no timer here, so the caller must act on
 * each true result.
 */
#include "persistence/write_schedule.h"

#include <algorithm>

std::chrono::milliseconds TWriteSchedule::RetryDelay(int failures) {
  // One failure gives 2000 ms, two give 4000; six reach 64000, cut to 60000.
  std::chrono::milliseconds delay = Delay;
  for (int failure = 1; failure < failures && delay < LongestRetryDelay; ++failure) delay *= 2;
  return std::min(delay, LongestRetryDelay);
}

bool TWriteSchedule::Changed() {
  if (delaying_ || due_) return false;
  delaying_ = true;
  return true;
}

bool TWriteSchedule::DelayEnded() {
  delaying_ = false;
  due_ = writing_;
  return !writing_;
}

void TWriteSchedule::WriteStarted() {
  writing_ = true;
}

bool TWriteSchedule::WriteEnded() {
  writing_ = false;
  const bool next = due_;
  due_ = false;
  return next;
}

void TWriteSchedule::WrittenNow() {
  delaying_ = false;
  due_ = false;
}
