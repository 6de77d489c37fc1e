#include "app/form1_commands.h"

#include <gtkmm/application.h>
#include <gtkmm/shortcutcontroller.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "app/Unit1.h"
#include "app/command_table.h"
#include "persistence/user_preferences.h"

namespace {

// The user's choice of the editor's colours, in their preferences.
constexpr std::string_view ColoursKey = "EditorColours";

Gtk::Widget& PreviewView(TForm1& form) {
  return *Glib::wrap(GTK_WIDGET(form.WebBrowser1->View()));
}

// The window's keys are the application's accelerators, which reach the application's windows.
Gtk::Application& JoinApplication(Gtk::Window& window) {
  auto application = std::dynamic_pointer_cast<Gtk::Application>(Gio::Application::get_default());
  if (!application) throw std::logic_error("The main window is built without its application");
  application->add_window(window);
  return *application;
}

std::vector<Glib::ustring> Accelerators(const TCommand& command) {
  std::vector<Glib::ustring> accelerators;
  for (std::string_view key : command.keys) accelerators.emplace_back(Accelerator(key));
  return accelerators;
}

// Keys that work only with the focus inside `widget`, before the widget itself sees them. The
// application's accelerators would take them in the whole window: F5 belongs to the editor, and
// the menu keys open the menu of the pane that has the focus.
void BindKeysOf(TKeyPlace place, Gtk::Widget& widget) {
  auto shortcuts = Gtk::ShortcutController::create();
  shortcuts->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  for (const TCommand& command : Commands()) {
    if (command.place != place) continue;
    for (const Glib::ustring& accelerator : Accelerators(command)) {
      shortcuts->add_shortcut(
          Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(accelerator),
                                Gtk::NamedAction::create(DetailedActionName(command))));
    }
  }
  widget.add_controller(shortcuts);
}

// What a menu item of a command shows on its right: the command's first key.
std::string ShownKey(std::string_view action) {
  return Accelerator(CommandOf(action).keys.front());
}

}  // namespace

TForm1Commands::TForm1Commands(TForm1& form)
    : form_(form),
      actions_(Gio::SimpleActionGroup::create()),
      focusChain_(form.Window(), {{form.EditControl().Widget(), form.EditControl().View(), nullptr},
                                  {form.WebBrowser1->Widget(), PreviewView(form),
                                   [&form] { return form.WebBrowser1->PageAnswers(); }}}),
      // In screen order: the editor's bars over it, the editor, the preview's bar, the preview.
      paneCycle_(form.Window(), {{form.StateFileBar(), form.StateFileBar()},
                                 {form.SearchBar(), form.SearchBar().FindEntry()},
                                 {form.EditControl().Widget(), form.EditControl().View()},
                                 {form.WebBrowser1->ProcessBar(), form.WebBrowser1->ProcessBar()},
                                 {form.WebBrowser1->Widget(), PreviewView(form)}}),
      zoom_(
          {{form.EditControl().Widget(), "EditorZoom",
            [&form](double z) { form.EditControl().Zoom().Show(z); }},
           {form.WebBrowser1->Widget(), "PreviewZoom", [view = form.WebBrowser1->View()](double z) {
              webkit_web_view_set_zoom_level(view, z);
            }}}) {
  inspect_.SetCaption("检查元素");
  previewMenu_.Add(inspect_);
  form_.PopupMenuView().Bind(inspect_, DetailedActionName(CommandOf("inspect")),
                             ShownKey("inspect"));
  form_.PopupMenuView().Bind(*form_.N1, DetailedActionName(CommandOf("refresh")),
                             ShownKey("refresh"));
  form_.EditControl().SetColoured(TUserPreferences::Current().Flag(ColoursKey, true));
  AddActions();
  BindKeys();
}

void TForm1Commands::AddActions() {
  const std::pair<std::string_view, std::function<void()>> runs[] = {
      {"refresh", [this] { Refresh(); }},
      {"editor-menu", [this] { OpenEditorMenu(); }},
      {"find", [this] { form_.SearchBar().Open(false); }},
      {"replace", [this] { form_.SearchBar().Open(true); }},
      {"find-next", [this] { form_.SearchBar().Next(); }},
      {"find-previous", [this] { form_.SearchBar().Previous(); }},
      {"preview-menu", [this] { OpenPreviewMenu(); }},
      {"colours", [this] { SwitchColours(); }},
      {"inspect", [this] { ShowInspector(); }},
      {"console", [this] { ToggleConsole(); }},
      {"zoom-in", [this] { Zoom(TZoomStep::In); }},
      {"zoom-out", [this] { Zoom(TZoomStep::Out); }},
      {"zoom-normal", [this] { Zoom(TZoomStep::Normal); }},
      {"close", [this] { form_.Window().close(); }},
      {"next-pane", [this] { paneCycle_.Next(false); }},
      {"previous-pane", [this] { paneCycle_.Next(true); }},
      {"splitter", [this] { form_.Splitter1->TakeFocus(); }},
  };
  for (const TCommand& command : Commands()) {
    if (command.action.empty()) continue;
    const auto run = std::ranges::find(runs, command.action, [](const auto& r) { return r.first; });
    if (run == std::end(runs))
      throw std::logic_error("No action for the command " + std::string(command.action));
    actions_->add_action(std::string(command.action), run->second);
  }
  form_.Window().insert_action_group(std::string(WindowActions), actions_);
}

void TForm1Commands::BindKeys() {
  Gtk::Application& application = JoinApplication(form_.Window());
  for (const TCommand& command : Commands()) {
    if (command.place == TKeyPlace::Window)
      application.set_accels_for_action(DetailedActionName(command), Accelerators(command));
  }
  BindKeysOf(TKeyPlace::Editor, form_.EditControl().View());
  BindKeysOf(TKeyPlace::Search, form_.EditControl().View());
  BindKeysOf(TKeyPlace::Search, form_.SearchBar());
  BindKeysOf(TKeyPlace::Preview, PreviewView(form_));
}

// F5 is the shortcut of the editor's menu item: an editor whose stored settings dropped its menu
// has neither.
void TForm1Commands::Refresh() {
  if (form_.Memo1->PopupMenu()) form_.N1->Click();
}

// An editor without its menu shows the text view's own, as a right click there does.
void TForm1Commands::OpenEditorMenu() {
  if (!form_.EditControl().OnContextPopup(0, 0))
    form_.EditControl().View().activate_action("menu.popup");
}

void TForm1Commands::OpenPreviewMenu() {
  form_.PopupMenuView().Popup(previewMenu_, PreviewView(form_), 0, 0);
}

// The choice outlives the run, outside the state file, which never holds it.
void TForm1Commands::SwitchColours() {
  const bool coloured = !form_.EditControl().Coloured();
  form_.EditControl().SetColoured(coloured);
  TUserPreferences::Current().SetFlag(ColoursKey, coloured);
}

// Opened, the console takes the focus, for the keys to choose a message; closed, it gives the focus
// to the editor if it had it.
void TForm1Commands::ToggleConsole() {
  TConsoleStrip& console = form_.WebBrowser1->Console();
  console.SetOpen(!console.IsOpen());
  if (console.IsOpen())
    console.FocusNewest();
  else if (console.HoldsFocus())
    form_.EditControl().View().grab_focus();
}

void TForm1Commands::ShowInspector() {
  webkit_web_inspector_show(webkit_web_view_get_inspector(form_.WebBrowser1->View()));
}

void TForm1Commands::Zoom(TZoomStep step) {
  zoom_.Step(form_.Window().get_focus(), step);
}
