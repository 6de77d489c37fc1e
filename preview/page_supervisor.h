#pragma once

#include <sys/types.h>
#include <webkit/webkit.h>

#include <functional>
#include <memory>

#include "preview/page_memory_watch.h"

// What has become of the page's process, as the supervisor sees it.
enum class TPageState {
  // It lives and answers (or no page has been shown yet).
  Running,
  // It has not answered for a while; it still lives.
  NotResponding,
  // The user had it stopped.
  Stopped,
  // It ended by itself.
  Crashed,
  // It took more memory than the limit and was ended for that.
  OutOfMemory,
};

// Whether a process still stands behind the page in `state`, so that its picture may be shown.
bool PageStands(TPageState state);

// Watches the process behind a web view's page, for memory, for answers and for its end, and
// decides: a process that has not answered for a while does not respond (the engine notices that
// only when it sends input, so the supervisor also asks a question of its own now and then); a
// process over the memory limit is ended, a stop asked for ends it, and every change is told to
// `OnChange`. Nothing else ends the page's process here; the refresh replaces a held page on its
// own (see TPageHandOver), which the supervisor takes as the end of a hang.
class TPageSupervisor {
 public:
  // `memoryLimit`: the megabytes that the page's process may hold.
  TPageSupervisor(WebKitWebView* view, unsigned memoryLimit);
  ~TPageSupervisor();
  TPageSupervisor(const TPageSupervisor&) = delete;
  TPageSupervisor& operator=(const TPageSupervisor&) = delete;

  TPageState State() const { return state_; }
  unsigned MemoryLimit() const { return memoryLimit_; }
  // Ends the page's process at the user's word.
  void Stop();

  std::function<void(TPageState)> OnChange;

 private:
  void SetState(TPageState state);
  void OverLimit(pid_t process);
  void ResponsivenessChanged();
  void Ask();
  void Answered();
  void Pause();
  void Terminated(WebKitWebProcessTerminationReason reason);

  static void OnResponsive(WebKitWebView*, GParamSpec*, gpointer supervisor);
  static void OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                           gpointer supervisor);
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer supervisor);
  static gboolean OnWaitForUser(WebKitWebView*, gpointer dialogOrPrinting, gpointer supervisor);

  // Held, so that it is still there when the connections to it go.
  WebKitWebView* view_;
  unsigned memoryLimit_;
  TPageState state_ = TPageState::Running;
  // The supervisor has ended a process for its memory, and its end has not been told yet.
  bool endedForMemory_ = false;
  TPageMemoryWatch memoryWatch_;
  // The question asked last; it lives on the heap, as its answer may come after the supervisor.
  struct TQuestion {
    TPageSupervisor* supervisor;
    gint64 askedAt = 0;
    bool open = false;
    // The page waits for the user (a script dialog, printing) and cannot answer meanwhile.
    bool paused = false;
  };
  std::shared_ptr<TQuestion> question_;
  guint questionTimer_ = 0;
};
