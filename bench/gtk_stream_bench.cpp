// The stream code over the GTK edit control: the close's real work (the text taken from GTK's
// buffer) and the start's (the text put into it), beside memcpy of the editor's text.
#include <benchmark/benchmark.h>
#include <gtkmm/application.h>

#include "bench/stream_figures.h"
#include "tests/window/xvfb_display.h"
#include "widgets/editor/gtk_edit_control.h"

namespace {

void StartGtk() {
  static const Glib::RefPtr<Gtk::Application> application = [] {
    StartXvfbIfNoDisplay();
    auto created =
        Gtk::Application::create("org.brambleby.StreamBench", Gio::Application::Flags::NON_UNIQUE);
    created->register_application();
    return created;
  }();
}

void GtkWrite(benchmark::State& state, bool chinese) {
  StartGtk();
  TGtkEditControl control;
  WriteFigure(state, control, StreamBenchText(chinese));
}

void GtkRead(benchmark::State& state, bool chinese) {
  StartGtk();
  TGtkEditControl control;
  ReadFigure(state, control, StreamBenchText(chinese));
}

[[maybe_unused]] const bool Registered = RegisterStreamFigures("Gtk", GtkWrite, GtkRead);

}  // namespace
