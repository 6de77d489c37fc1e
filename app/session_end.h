#pragma once

#include <gtkmm/application.h>
#include <sigc++/connection.h>

#include <functional>
#include <vector>

class TForm1;

// Writes the editor as a close does, for a session that ends with the window open. Nobody can
// answer a box then, so a failure goes to stderr.
void WriteEditorAtSessionEnd(TForm1& form);

// While it lives, the end of the session writes the main window's editor, so that log-off and
// shut-down lose nothing: the desktop session's end (asked before it happens) writes it, and
// SIGTERM or SIGHUP write it and end the program. `mainForm` is the window, or null while there
// is none.
class TSessionEnd {
 public:
  TSessionEnd(Gtk::Application& application, std::function<TForm1*()> mainForm);
  ~TSessionEnd();
  TSessionEnd(const TSessionEnd&) = delete;
  TSessionEnd& operator=(const TSessionEnd&) = delete;

 private:
  void WriteEditor() const;

  Gtk::Application& application_;
  std::function<TForm1*()> mainForm_;
  sigc::connection queryEnd_;
  std::vector<guint> signalSources_;
};
