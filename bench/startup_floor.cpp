// The floor of a start: a plain GTK 4 window of the editor's size holding a text view beside a
// web view, the text view given the text of a file by one gtk_text_buffer_set_text. It shows the
// text as the editor does (its font, no wrapping, both bars) and nothing more.
// Usage: startup_floor FD [TEXT-FILE]; FD gets one byte once the window has been drawn.
#include <gtkmm/application.h>
#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include <string>

#include "bench/drawn_report.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int fd = std::stoi(argv[1]);
  const std::string textFile = argc > 2 ? argv[2] : "";
  auto application =
      Gtk::Application::create("org.brambleby.StartupFloor", Gio::Application::Flags::NON_UNIQUE);
  Gtk::Window window;
  Gtk::Box box;
  Gtk::ScrolledWindow scroller;
  Gtk::TextView view;
  application->signal_activate().connect([&] {
    auto css = Gtk::CssProvider::create();
    css->load_from_data("textview { font-family: \"Verdana\"; font-size: 13px; }");
    view.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    view.set_wrap_mode(Gtk::WrapMode::NONE);
    if (!textFile.empty()) {
      gchar* text = nullptr;
      gsize length = 0;
      if (!g_file_get_contents(textFile.c_str(), &text, &length, nullptr)) _exit(3);
      gtk_text_buffer_set_text(view.get_buffer()->gobj(), text, static_cast<int>(length));
      g_free(text);
    }
    scroller.set_child(view);
    scroller.set_policy(Gtk::PolicyType::ALWAYS, Gtk::PolicyType::ALWAYS);
    scroller.set_size_request(289, -1);
    box.append(scroller);
    GtkWidget* web = webkit_web_view_new();
    gtk_widget_set_hexpand(web, TRUE);
    gtk_box_append(box.gobj(), web);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web), "about:blank");
    window.set_child(box);
    window.set_default_size(531, 303);
    application->add_window(window);
    window.present();
    view.grab_focus();
    ReportWhenDrawn(window, fd, [&] { return window.get_focus() == &view; });
  });
  return application->run(1, argv);
}
