#include "app/session_end.h"

#include <glib-unix.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <utility>

#include "app/Unit1.h"
#include "app/application_quit.h"
#include "app/application_title.h"
#include "app/error_box.h"
#include "app/text_rescue.h"
#include "widgets/display_loss.h"
#include "widgets/message_box.h"

namespace {

void Report(std::exception_ptr error) {
  std::cerr << ApplicationTitle() << ": " << StandardErrorText(DescribeError(error).message)
            << std::endl;
}

}  // namespace

int WriteEditorAtSessionEnd(TForm1& form) {
  try {
    TCloseAction action = caHide;
    form.FormClose(&form, action);
    return 0;
  } catch (...) {
    Report(std::current_exception());
  }
  std::cerr << ApplicationTitle() << ": " << RescueEditorText(form.Memo1->Text()) << std::endl;
  return 1;
}

TSessionEnd::TSessionEnd(Gtk::Application& application, std::function<TForm1*()> mainForm)
    : application_(application), mainForm_(std::move(mainForm)) {
  // The session manager then asks before the session ends; the end itself quits the loop, which
  // a box that waits for its answer would keep from ending.
  application_.property_register_session() = true;
  queryEnd_ = application_.signal_query_end().connect([this] {
    const int status = WriteEditor();
    if (MessageBoxOpen())
      End(status);
    else
      Fail(status);
  });
  // Ctrl+C in the terminal that started the program (SIGINT) is as much a way out as the others.
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    signalSources_.push_back(g_unix_signal_add(
        signal,
        +[](gpointer data) {
          auto* self = static_cast<TSessionEnd*>(data);
          self->End(self->WriteEditor());
          return gboolean{G_SOURCE_CONTINUE};
        },
        this));
  }
  // The display is there once the application has started.
  WatchDisplay();
  startup_ = application_.signal_startup().connect([this] { WatchDisplay(); });
}

TSessionEnd::~TSessionEnd() {
  OnDisplayLost(nullptr);
  for (guint source : signalSources_) g_source_remove(source);
  queryEnd_.disconnect();
  startup_.disconnect();
}

int TSessionEnd::WriteEditor() const {
  TForm1* form = mainForm_();
  return form ? WriteEditorAtSessionEnd(*form) : 0;
}

void TSessionEnd::WatchDisplay() {
  OnDisplayLost([this] { return WriteEditor(); });
}

void TSessionEnd::Fail(int status) {
  if (status != 0) exitStatus_ = status;
}

void TSessionEnd::End(int status) {
  Fail(status);
  if (MessageBoxOpen()) {
    std::cout.flush();
    std::fflush(nullptr);
    _exit(exitStatus_);
  }
  TForm1* form = mainForm_();
  QuitApplication(application_, form ? &form->Window() : nullptr);
}
