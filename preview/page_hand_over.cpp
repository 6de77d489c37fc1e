#include "preview/page_hand_over.h"

#include <memory>
#include <utility>

#include "preview/page_origin.h"

namespace {

// How long, in milliseconds, a process may take to answer after a page before it is ended. One that
// is free answers within a few milliseconds, after a 10 MB page within a tenth of a second; a fresh
// process starts in about a third of a second, so that the new page still starts within a second
// of the key.
constexpr guint AnswerTime = 300;
// How long a process that has answered may then take to commit the page. Letting go of a page of
// many megabytes takes it a moment; only a handler of the old page's unloading that does not
// return takes longer.
constexpr guint CommitTime = 1000;

}  // namespace

struct TPageHandOver::TQuestion {
  TPageHandOver* handOver;
  unsigned number;
};

TPageHandOver::TPageHandOver(WebKitWebView* view) : view_(view) {
  // The view goes before its hand-over, taking these connections with it.
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnTerminated), this);
}

TPageHandOver::~TPageHandOver() {
  if (deadline_) g_source_remove(deadline_);
}

void TPageHandOver::HandOver(GBytes* bytes) {
  ++handOvers_;
  answered_ = false;
  // A process already known not to answer is not asked again: the page goes to a fresh one at
  // once. The engine tells of the end (OnTerminated) before it returns.
  if (notResponding_ && !fresh_) webkit_web_view_terminate_web_process(view_);
  TPageOrigin::Of(view_).Load(bytes);
  if (fresh_) {
    Settle();
    return;
  }
  pending_ = true;
  Ask();
  // Counted from the first page that waits, so that a key held down still wins.
  if (!deadline_) SetDeadline(AnswerTime);
}

// Below the priority at which the engine hands on its process's messages: a window that was busy
// for a while reads an answer that has come meanwhile before it sees the time up.
void TPageHandOver::SetDeadline(guint milliseconds) {
  if (deadline_) g_source_remove(deadline_);
  deadline_ = g_timeout_add_full(
      G_PRIORITY_LOW, milliseconds,
      [](gpointer handOver) {
        static_cast<TPageHandOver*>(handOver)->Overdue();
        return gboolean{G_SOURCE_REMOVE};
      },
      this, nullptr);
}

void TPageHandOver::Ask() {
  webkit_web_view_can_execute_editing_command(
      view_, WEBKIT_EDITING_COMMAND_COPY, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // The view, and with it its hand-over, lives until the answer has come.
        std::unique_ptr<TQuestion> question(static_cast<TQuestion*>(data));
        GError* error = nullptr;
        webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (error) {
          // Asked of a process that has gone since.
          g_error_free(error);
          return;
        }
        question->handOver->Answered(question->number);
      },
      new TQuestion{this, handOvers_});
}

void TPageHandOver::Answered(unsigned handOver) {
  if (!pending_ || handOver != handOvers_) return;
  answered_ = true;
  SetDeadline(CommitTime);
}

void TPageHandOver::Committed() {
  fresh_ = false;
  if (pending_ && answered_) Settle();
}

void TPageHandOver::Overdue() {
  deadline_ = 0;
  if (!pending_) return;
  // This end is the hand-over's own: the page goes on waiting, for the fresh process.
  pending_ = false;
  webkit_web_view_terminate_web_process(view_);
  TPageOrigin::Of(view_).Reload();
  Settle();
}

void TPageHandOver::Settle() {
  pending_ = false;
  answered_ = false;
  if (deadline_) g_source_remove(std::exchange(deadline_, 0));
}

void TPageHandOver::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer handOver) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<TPageHandOver*>(handOver)->Committed();
}

// A page that waits when its process ends by itself goes to the fresh one. One that the program
// ended (the bar's Stop, or the view going) takes the waiting page with it: the later word wins.
void TPageHandOver::OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                 gpointer handOver) {
  auto* self = static_cast<TPageHandOver*>(handOver);
  self->fresh_ = true;
  if (!self->pending_) return;
  if (reason != WEBKIT_WEB_PROCESS_TERMINATED_BY_API) TPageOrigin::Of(self->view_).Reload();
  self->Settle();
}
