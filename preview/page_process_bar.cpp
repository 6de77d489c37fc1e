#include "preview/page_process_bar.h"

#include <utility>

namespace {

// What the bar shows in each state, in the order of TState; %1 stands for the memory limit.
struct TLook {
  const char* text;
  Gtk::MessageType type;
  bool stoppable;
  // The page still stands: its process lives.
  bool pageShown;
};

constexpr TLook Looks[] = {
    {"", Gtk::MessageType::OTHER, false, true},
    {"页面没有响应。", Gtk::MessageType::WARNING, true, true},
    {"页面已停止。在编辑器中按 F5 可重新显示编辑器中的代码。", Gtk::MessageType::INFO, false,
     false},
    {"页面的进程意外结束了（崩溃或被结束）。在编辑器中按 F5 可重新显示编辑器中的代码。",
     Gtk::MessageType::ERROR, false, false},
    {"页面用掉的内存超过了 %1 MB，它的进程已被结束。在编辑器中按 F5 可重新显示编辑器中的代码。",
     Gtk::MessageType::ERROR, false, false},
};

}  // namespace

TPageProcessBar::TPageProcessBar(WebKitWebView* view, unsigned memoryLimit,
                                 std::function<void(bool)> showPage)
    : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
      memoryLimit_(memoryLimit),
      showPage_(std::move(showPage)),
      stop_("停止"),
      memoryWatch_(memoryLimit) {
  text_.set_wrap(true);
  text_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  text_.set_xalign(0);
  text_.set_hexpand(true);
  add_child(text_);
  // The bar has one answer.
  add_action_widget(stop_, 1);
  signal_response().connect([this](int) { Stop(); });
  g_signal_connect(view_, "notify::is-web-process-responsive", G_CALLBACK(OnResponsive), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnTerminated), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  set_visible(false);
}

TPageProcessBar::~TPageProcessBar() {
  g_signal_handlers_disconnect_by_data(view_, this);
  g_object_unref(view_);
}

void TPageProcessBar::Stop() {
  SetState(TState::Stopped);
  webkit_web_view_terminate_web_process(view_);
}

void TPageProcessBar::SetState(TState state) {
  state_ = state;
  const TLook& look = Looks[static_cast<int>(state)];
  text_.set_text(Glib::ustring::compose(look.text, memoryLimit_));
  set_message_type(look.type);
  stop_.set_visible(look.stoppable);
  set_visible(state != TState::Hidden);
  showPage_(look.pageShown);
}

void TPageProcessBar::ResponsivenessChanged() {
  const bool responsive = webkit_web_view_get_is_web_process_responsive(view_);
  if (!responsive && state_ == TState::Hidden) SetState(TState::NotResponding);
  if (responsive && state_ == TState::NotResponding) SetState(TState::Hidden);
}

// A process that the program ended (the button, or a refresh that could not wait for it) says
// nothing more; one that ended by itself says why.
void TPageProcessBar::Terminated(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      // The watch ends a page that it finds over the limit by a signal, which the engine takes
      // for a crash.
      SetState(memoryWatch_.TakeEnded() ? TState::OutOfMemory : TState::Crashed);
      break;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      // The engine may have been first where the watch ended the same page.
      memoryWatch_.TakeEnded();
      SetState(TState::OutOfMemory);
      break;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      if (state_ == TState::NotResponding) SetState(TState::Hidden);
      break;
  }
}

void TPageProcessBar::OnResponsive(WebKitWebView*, GParamSpec*, gpointer bar) {
  static_cast<TPageProcessBar*>(bar)->ResponsivenessChanged();
}

void TPageProcessBar::OnTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                   gpointer bar) {
  static_cast<TPageProcessBar*>(bar)->Terminated(reason);
}

void TPageProcessBar::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer bar) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<TPageProcessBar*>(bar)->SetState(TState::Hidden);
}
