#include "app/application.h"

#include <gtkmm/init.h>

#include <utility>

#include "app/application_quit.h"
#include "app/command_line.h"
#include "app/error_box.h"
#include "app/main_form.h"
#include "app/session_end.h"
#include "components/screen.h"
#include "widgets/screen_metrics.h"

extern "C" {
#include "brambleby_resources.h"
}

namespace {

// Also the resource path of the compiled-in icon and the icon's name.
constexpr char ApplicationId[] = "org.brambleby.Brambleby";

// The main window from its construction on, so that a way out finds it also while a box at
// start waits for its answer.
TForm1* MainForm() {
  return Screen().FormCount() > 0 ? dynamic_cast<TForm1*>(Screen().Forms(0)) : nullptr;
}

}  // namespace

void CatchEscapedErrors() {
  Glib::add_exception_handler([] { ShowStandardErrorBox(std::current_exception()); });
}

Glib::RefPtr<Gtk::Application> CreateApplication() {
  // Not Gtk::Application::create: that opens the display at once, and --help and --version must
  // work without one. GTK starts with the application instead, after the command line.
  Gtk::init_gtkmm_internals();
  auto application = Glib::wrap(gtk_application_new(ApplicationId, G_APPLICATION_NON_UNIQUE));
  brambleby_resources_register_resource();
  CatchEscapedErrors();
  return application;
}

std::unique_ptr<TForm1> ShowMainWindow(Gtk::Application& application,
                                       std::function<std::string()> stateFilePath) {
  Gtk::Window::set_default_icon_name(ApplicationId);
  Screen().SetPixelsPerInch(DisplayPixelsPerInch());
  std::unique_ptr<TForm1> form = CreateMainForm(std::move(stateFilePath));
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
  auto application = CreateApplication();
  HandleCommandLine(*application);
  std::unique_ptr<TForm1> form;
  TSessionEnd sessionEnd(*application, MainForm);
  application->signal_activate().connect([&] {
    try {
      form = ShowMainWindow(*application);
      form->StateFile().Start();
    } catch (...) {
      form.reset();
      sessionEnd.Fail(1);
      ShowStartupErrorBox(std::current_exception());
    }
  });
  const int status = application->run(argc, argv);
  form.reset();
  return sessionEnd.ExitStatus() != 0 ? sessionEnd.ExitStatus() : status;
}
