#include "app/application.h"

#include <gtkmm/init.h>

#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/wayland/gdkwayland.h>
#endif

#include <optional>
#include <utility>

#include "app/application_quit.h"
#include "app/application_title.h"
#include "app/command_line.h"
#include "app/error_box.h"
#include "app/main_form.h"
#include "app/one_copy.h"
#include "app/session_end.h"
#include "app/shader_cache.h"
#include "components/screen.h"
#include "persistence/state_file_owner.h"
#include "preview/page_process_watch.h"
#include "widgets/message_box.h"
#include "widgets/screen_metrics.h"

extern "C" {
#include "brambleby_resources.h"
}

namespace {

// The main window from its construction on, so that a way out finds it also while a box at
// start waits for its answer.
TForm1* MainForm() {
  return Screen().FormCount() > 0 ? dynamic_cast<TForm1*>(Screen().Forms(0)) : nullptr;
}

// GTK names the window on Wayland by its application's id, which for a copy carries its state
// file's digest: the desktop finds the program's entry by the program's own id.
void NameForTheDesktop(Gtk::Window& window) {
#ifdef GDK_WINDOWING_WAYLAND
  window.signal_realize().connect([&window] {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window.gobj()));
    if (GDK_IS_WAYLAND_TOPLEVEL(surface))
      gdk_wayland_toplevel_set_application_id(GDK_TOPLEVEL(surface), ProgramApplicationId);
  });
#else
  static_cast<void>(window);
#endif
}

// Asks whether to open the state file at `path`, which another copy owns, read-only here; false:
// quit.
bool AskToOpenReadOnly(const std::string& path, const std::string& holder) {
  const std::string text =
      "The editor's file \"" + path + "\" is open in another copy of " + ApplicationTitle() +
      (holder.empty() ? "" : " (" + holder + ")") +
      ", which writes it.\n\nOpen it here read-only? Nothing changed in this window is kept.";
  return ShowQuestionBox(nullptr, ApplicationTitle(), text, {"Open Read-Only", "Quit"}) == 0;
}

void OpenReadOnly(TForm1& form) {
  form.StateFile().KeepReadOnly();
  form.SetCaption(form.Caption() + " (read-only)");
}

// Runs the copy of the program that keeps its editor at `stateFile` (known by the time the
// application activates): the first activation shows the window, every later one (a start that
// handed over) brings it to the front.
int RunCopy(Gtk::Application& application, const std::string& stateFile, int argc, char* argv[]) {
  // In the order of their ends: the window is written and goes, then its page's processes, then
  // the claim on the file.
  std::optional<TStateFileOwner> owner;
  std::optional<TPageProcessWatch> pageProcessWatch;
  std::unique_ptr<TForm1> form;
  bool starting = false;
  TSessionEnd sessionEnd(application, MainForm);
  application.signal_activate().connect([&] {
    if (form) form->Window().present();
    // A box at start waits for its answer: the window is on its way.
    if (form || starting) return;
    starting = true;
    try {
      const std::string realPath = RealStateFilePath(stateFile);
      owner.emplace(realPath);
      if (!owner->Owns()) {
        if (!AskToOpenReadOnly(stateFile, owner->Holder())) return;
        // The other copy may have ended while the box waited.
        owner.emplace(realPath);
      }
      const bool readOnly = !owner->Owns();
      pageProcessWatch.emplace();
      form = ShowMainWindow(
          application, [stateFile] { return stateFile; }, readOnly);
      pageProcessWatch->Follow(form->WebBrowser1->View());
      form->StateFile().Start();
    } catch (...) {
      form.reset();
      sessionEnd.Fail(1);
      ShowStartupErrorBox(std::current_exception());
    }
  });
  const int status = application.run(argc, argv);
  form.reset();
  return sessionEnd.ExitStatus() != 0 ? sessionEnd.ExitStatus() : status;
}

}  // namespace

void CatchEscapedErrors() {
  Glib::add_exception_handler([] { ShowStandardErrorBox(std::current_exception()); });
}

Glib::RefPtr<Gtk::Application> CreateApplication() {
  // Not Gtk::Application::create: that opens the display at once, and --help and --version must
  // work without one. GTK starts with the application instead, after the command line.
  Gtk::init_gtkmm_internals();
  auto application =
      Glib::wrap(gtk_application_new(ProgramApplicationId, G_APPLICATION_NON_UNIQUE));
  brambleby_resources_register_resource();
  CatchEscapedErrors();
  return application;
}

std::unique_ptr<TForm1> ShowMainWindow(Gtk::Application& application,
                                       std::function<std::string()> stateFilePath, bool readOnly) {
  Gtk::Window::set_default_icon_name(ProgramApplicationId);
  Screen().SetPixelsPerInch(DisplayPixelsPerInch());
  std::unique_ptr<TForm1> form = CreateMainForm(std::move(stateFilePath));
  if (readOnly) OpenReadOnly(*form);
  NameForTheDesktop(form->Window());
  // GTK would wait for the last window; the main window's close ends the program.
  form->Window().signal_close_request().connect(
      [&application, &window = form->Window()] {
        QuitApplication(application, &window);
        return false;
      },
      true);
  form->Show();
  return form;
}

int RunApplication(int argc, char* argv[]) {
  KeepShaderCacheOutOfTheUsersFolders();
  auto application = CreateApplication();
  HandleCommandLine(*application);
  // Once the command line has been read, this start takes its state file's identity: it becomes
  // the copy of that file, or hands over to the copy that is.
  std::string stateFile;
  application->signal_handle_local_options().connect(
      [&](const Glib::RefPtr<Glib::VariantDict>&) {
        stateFile = EditorStateFilePath();
        return HandOverToRunningCopy(*application, RealStateFilePath(stateFile)) ? 0 : -1;
      },
      false);
  return RunCopy(*application, stateFile, argc, argv);
}
