#pragma once

#include <glib.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

// Visits slices of the screen's text as the editor's text (AppendShownText) on a thread of its
// own, so that the text buffer, which only its own thread may read, is read on while each slice is
// made the editor's text and visited: a large text takes about as long as the slower of the two
// instead of both. At most a few slices wait.
class TShownTextPipe {
 public:
  using TVisit = std::function<void(std::string_view slice)>;

  explicit TShownTextPipe(const TVisit& visit);
  // Drops what Finish has not waited for, once the slice being visited is done.
  ~TShownTextPipe();
  TShownTextPipe(const TShownTextPipe&) = delete;
  TShownTextPipe& operator=(const TShownTextPipe&) = delete;

  // Takes `screenSlice` (GTK's copy, freed here); false once a visit has failed, when no more is
  // wanted.
  bool Push(gchar* screenSlice);
  // Waits until every slice has been visited; throws what a visit threw.
  void Finish();

 private:
  using TScreenSlice = std::unique_ptr<gchar, decltype(&g_free)>;

  void VisitSlices();

  const TVisit& visit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TScreenSlice> waiting_;
  bool ending_ = false;
  std::exception_ptr failure_;
  std::thread visitor_;
};
