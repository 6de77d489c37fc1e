#pragma once

#include <gtkmm/application.h>
#include <sigc++/connection.h>

#include <functional>
#include <vector>

class TForm1;

// Writes the editor as a close does, for a program that ends with the window open. Nobody can
// answer a box then, so a failure goes to stderr, and the editor's text to a rescue file, with a
// line on stderr that says where. Returns the exit status: 0 when the editor was written.
int WriteEditorAtSessionEnd(TForm1& form);

// While it lives, every way out writes the main window's editor first, so that log-off,
// shut-down and a lost display lose nothing: the desktop session's end (asked before it happens)
// writes it; SIGTERM, SIGHUP or SIGINT, and the loss of the X display, write it and end the
// program. An error box that waits for its answer does not hold the program then. `mainForm` is the
// window, or null while there is none.
class TSessionEnd {
 public:
  TSessionEnd(Gtk::Application& application, std::function<TForm1*()> mainForm);
  ~TSessionEnd();
  TSessionEnd(const TSessionEnd&) = delete;
  TSessionEnd& operator=(const TSessionEnd&) = delete;

  // The status the program is to end with: 0 unless the start or one of these writes failed.
  int ExitStatus() const { return exitStatus_; }
  // A failure that the status keeps, also when a way out then ends the program (the start-up
  // error box may still be open).
  void Fail(int status);

 private:
  int WriteEditor() const;
  void WatchDisplay();
  // Ends the loop, or the process at once while a box waits in a loop of its own.
  void End(int status);

  Gtk::Application& application_;
  std::function<TForm1*()> mainForm_;
  sigc::connection startup_;
  sigc::connection queryEnd_;
  std::vector<guint> signalSources_;
  int exitStatus_ = 0;
};
