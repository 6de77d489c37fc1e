#include "preview/page_supervisor.h"

#include <csignal>

bool PageStands(TPageState state) {
  return state == TPageState::Running || state == TPageState::NotResponding;
}

TPageSupervisor::TPageSupervisor(WebKitWebView* view, unsigned memoryLimit)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      memoryLimit_(memoryLimit),
      memoryWatch_(memoryLimit, [this](pid_t process) { OverLimit(process); }) {
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(OnResponsive), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnTerminated), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
}

TPageSupervisor::~TPageSupervisor() {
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
  const bool responsive = webkit_web_view_get_is_web_process_responsive(view_);
  if (!responsive && state_ == TPageState::Running) SetState(TPageState::NotResponding);
  if (responsive && state_ == TPageState::NotResponding) SetState(TPageState::Running);
}

// A process that the program ended (a stop, or a refresh that could not wait for it) says
// nothing more; one that ended by itself says why.
void TPageSupervisor::Terminated(WebKitWebProcessTerminationReason reason) {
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

void TPageSupervisor::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer supervisor) {
  if (event == WEBKIT_LOAD_COMMITTED)
    static_cast<TPageSupervisor*>(supervisor)->SetState(TPageState::Running);
}
