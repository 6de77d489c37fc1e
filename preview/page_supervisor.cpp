#include "preview/page_supervisor.h"

#include <csignal>

namespace {

// How often the supervisor asks, and how long the page's process may take to answer before it
// counts as not responding: as long as the engine waits after input. A process that is free
// answers within a few milliseconds; the question costs next to nothing.
constexpr guint QuestionInterval = 1000;
constexpr gint64 AnswerTime = 3 * G_USEC_PER_SEC;

}  // namespace

bool PageStands(TPageState state) {
  return state == TPageState::Running || state == TPageState::NotResponding;
}

TPageSupervisor::TPageSupervisor(WebKitWebView* view, unsigned memoryLimit)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      memoryLimit_(memoryLimit),
      memoryWatch_(memoryLimit, [this](pid_t process) { OverLimit(process); }),
      question_(std::make_shared<TQuestion>(TQuestion{this})) {
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(OnResponsive), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnTerminated), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "script-dialog", G_CALLBACK(OnWaitForUser), this);
  g_signal_connect(view_, "print", G_CALLBACK(OnWaitForUser), this);
  questionTimer_ = g_timeout_add(
      QuestionInterval,
      [](gpointer supervisor) {
        static_cast<TPageSupervisor*>(supervisor)->Ask();
        return gboolean{G_SOURCE_CONTINUE};
      },
      this);
}

TPageSupervisor::~TPageSupervisor() {
  g_source_remove(questionTimer_);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

void TPageSupervisor::Stop() {
  SetState(TPageState::Stopped);
  webkit_web_view_terminate_web_process(view_);
}

void TPageSupervisor::SetState(TPageState state) {
  state_ = state;
  if (OnChange) OnChange(state);
}

// The engine measures its pages only between their scripts, so a page that fills memory in one
// loop is ended from outside, by a signal, which the engine then takes for a crash.
void TPageSupervisor::OverLimit(pid_t process) {
  if (::kill(process, SIGKILL) == 0) endedForMemory_ = true;
}

void TPageSupervisor::ResponsivenessChanged() {
  const bool overdue = question_->open && !question_->paused &&
                       g_get_monotonic_time() - question_->askedAt >= AnswerTime;
  const bool responsive = webkit_web_view_get_is_web_process_responsive(view_) && !overdue;
  if (!responsive && state_ == TPageState::Running) SetState(TPageState::NotResponding);
  if (responsive && state_ == TPageState::NotResponding) SetState(TPageState::Running);
}

// Whether the page could copy a selection: answered by the page's process as soon as it is free,
// and nothing that the page sees. Asked only while a process stands behind the page, so that the
// question never starts one.
void TPageSupervisor::Ask() {
  if (question_->open) {
    ResponsivenessChanged();
    return;
  }
  if (!PageStands(state_)) return;
  question_->open = true;
  question_->askedAt = g_get_monotonic_time();
  webkit_web_view_can_execute_editing_command(
      view_, WEBKIT_EDITING_COMMAND_COPY, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::weak_ptr<TQuestion>> asked(
            static_cast<std::weak_ptr<TQuestion>*>(data));
        // An error too is an answer: the process has gone.
        webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(source), result,
                                                           nullptr);
        if (const auto question = asked->lock()) question->supervisor->Answered();
      },
      new std::weak_ptr<TQuestion>(question_));
}

void TPageSupervisor::Answered() {
  question_->open = false;
  question_->paused = false;
  ResponsivenessChanged();
}

// Until the page's process answers a question again, it is taken to wait for the user, as the
// engine itself takes it.
void TPageSupervisor::Pause() {
  Ask();
  question_->paused = true;
}

// A process that the program ended (a stop, or a refresh that could not wait for it) says
// nothing more; one that ended by itself says why.
void TPageSupervisor::Terminated(WebKitWebProcessTerminationReason reason) {
  memoryWatch_.Rescan();
  const bool forMemory = endedForMemory_;
  endedForMemory_ = false;
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      SetState(forMemory ? TPageState::OutOfMemory : TPageState::Crashed);
      break;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      SetState(TPageState::OutOfMemory);
      break;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      if (state_ == TPageState::NotResponding) SetState(TPageState::Running);
      break;
  }
}

void TPageSupervisor::OnResponsive(WebKitWebView*, GParamSpec*, gpointer supervisor) {
  static_cast<TPageSupervisor*>(supervisor)->ResponsivenessChanged();
}

void TPageSupervisor::OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                   gpointer supervisor) {
  static_cast<TPageSupervisor*>(supervisor)->Terminated(reason);
}

gboolean TPageSupervisor::OnWaitForUser(WebKitWebView*, gpointer, gpointer supervisor) {
  static_cast<TPageSupervisor*>(supervisor)->Pause();
  // Shown as ever, by the script dialog card or the engine's own print dialog.
  return FALSE;
}

void TPageSupervisor::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer supervisor) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* self = static_cast<TPageSupervisor*>(supervisor);
  // The page may stand in a process of its own now.
  self->memoryWatch_.Rescan();
  self->SetState(TPageState::Running);
}
