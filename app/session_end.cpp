#include "app/session_end.h"

#include <glib-unix.h>

#include <csignal>
#include <iostream>
#include <utility>

#include "app/Unit1.h"
#include "app/application_title.h"
#include "app/error_box.h"

void WriteEditorAtSessionEnd(TForm1& form) {
  try {
    TCloseAction action = caHide;
    form.FormClose(&form, action);
  } catch (...) {
    std::cerr << ApplicationTitle() << ": "
              << StandardErrorText(DescribeError(std::current_exception()).message) << std::endl;
  }
}

TSessionEnd::TSessionEnd(Gtk::Application& application, std::function<TForm1*()> mainForm)
    : application_(application), mainForm_(std::move(mainForm)) {
  // The session manager then asks before the session ends; the end itself quits the loop.
  application_.property_register_session() = true;
  queryEnd_ = application_.signal_query_end().connect([this] { WriteEditor(); });
  for (int signal : {SIGTERM, SIGHUP}) {
    signalSources_.push_back(g_unix_signal_add(
        signal,
        +[](gpointer data) {
          auto* self = static_cast<TSessionEnd*>(data);
          self->WriteEditor();
          self->application_.quit();
          return gboolean{G_SOURCE_CONTINUE};
        },
        this));
  }
}

TSessionEnd::~TSessionEnd() {
  for (guint source : signalSources_) g_source_remove(source);
  queryEnd_.disconnect();
}

void TSessionEnd::WriteEditor() const {
  if (TForm1* form = mainForm_()) WriteEditorAtSessionEnd(*form);
}
