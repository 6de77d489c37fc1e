/*
 * Turns a page state into a row of a fixed table, and that row into the bar's text, message type
 * and stop button; a press goes to the supervisor, and the bar itself changes only at the next
 * Show.
 */
#include "preview/page_process_bar.h"

namespace {

// What the bar shows in each state, in the order of TPageState; %1 stands for the memory limit.
struct TLook {
  const char* text;
  Gtk::MessageType type;
  bool stoppable;
};

constexpr TLook Looks[] = {
    {"", Gtk::MessageType::OTHER, false},
    {"页面没有响应。", Gtk::MessageType::WARNING, true},
    {"页面已停止。在编辑器中按 F5 可重新显示编辑器中的代码。", Gtk::MessageType::INFO, false},
    {"页面的进程意外结束了（崩溃或被结束）。在编辑器中按 F5 可重新显示编辑器中的代码。",
     Gtk::MessageType::ERROR, false},
    {"页面用掉的内存超过了 %1 MB，它的进程已被结束。在编辑器中按 F5 可重新显示编辑器中的代码。",
     Gtk::MessageType::ERROR, false},
};

}  // namespace

TPageProcessBar::TPageProcessBar(TPageSupervisor& supervisor)
    : supervisor_(supervisor), stop_("停止") {
  text_.set_wrap(true);
  text_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  text_.set_xalign(0);
  text_.set_hexpand(true);
  add_child(text_);
  // The bar has one answer.
  add_action_widget(stop_, 1);
  signal_response().connect([this](int) { supervisor_.Stop(); });
  set_visible(false);
}

void TPageProcessBar::Show(TPageState state) {
  // The state's number is the row index: a state added without a row at the same position would
  // show the wrong text or read past the table.
  const TLook& look = Looks[static_cast<int>(state)];
  // Only the memory text holds %1, so a limit of 2048 reads "2048 MB" there; the other texts
  // ignore the argument.
  text_.set_text(Glib::ustring::compose(look.text, supervisor_.MemoryLimit()));
  set_message_type(look.type);
  stop_.set_visible(look.stoppable);
  set_visible(state != TPageState::Running);
}
