/*
 * Hands slices from the pushing thread to a visiting one through a short queue. One mutex guards
 * the queue, the ending flag and the failure while both run, and one condition variable wakes
 * either side. Finish comes after the last Push.
 */
#include "widgets/editor/shown_text_pipe.h"

#include <string>
#include <utility>

#include "components/line_breaks.h"

namespace {

constexpr std::size_t MostWaiting = 2;

}  // namespace

// The thread starts at once, so visitor_ is declared after all the members it uses; `visit` is
// kept by reference and must outlive the pipe.
TShownTextPipe::TShownTextPipe(const TVisit& visit)
    : visit_(visit), visitor_([this] { VisitSlices(); }) {}

TShownTextPipe::~TShownTextPipe() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  if (visitor_.joinable()) visitor_.join();
}

bool TShownTextPipe::Push(gchar* screenSlice) {
  TScreenSlice slice(screenSlice, g_free);
  std::unique_lock lock(mutex_);
  // A failure ends the wait too, since the visiting thread takes nothing more from the queue after
  // it.
  changed_.wait(lock, [this] { return waiting_.size() < MostWaiting || failure_; });
  if (failure_) return false;
  waiting_.push_back(std::move(slice));
  changed_.notify_all();
  return true;
}

void TShownTextPipe::Finish() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  visitor_.join();
  // Read without the lock, as the thread has ended.
  if (failure_) std::rethrow_exception(failure_);
}

void TShownTextPipe::VisitSlices() {
  std::string shown;
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return !waiting_.empty() || ending_; });
    // Empty here means ending, so slices queued before Finish are still visited.
    if (waiting_.empty()) return;
    TScreenSlice slice = std::move(waiting_.front());
    waiting_.pop_front();
    changed_.notify_all();
    lock.unlock();
    try {
      shown.clear();
      AppendShownText(shown, slice.get());
      slice.reset();
      visit_(shown);
    } catch (...) {
      lock.lock();
      // The rest is not wanted: the visit has failed as a whole.
      failure_ = std::current_exception();
      waiting_.clear();
      changed_.notify_all();
      return;
    }
    lock.lock();
  }
}
