/*
 * Turns change signals of two GTK settings into one callback, made from an idle handler.
 */
#include "widgets/theme_watch.h"

#include <glibmm/main.h>
#include <gtkmm/settings.h>

#include <utility>

TThemeWatch::TThemeWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  auto settings = Gtk::Settings::get_default();
  themeName_ = settings->property_gtk_theme_name().signal_changed().connect([this] { Changed(); });
  preferDark_ = settings->property_gtk_application_prefer_dark_theme().signal_changed().connect(
      [this] { Changed(); });
}

TThemeWatch::~TThemeWatch() {
  themeName_.disconnect();
  preferDark_.disconnect();
  // An idle call left waiting would run on a destroyed object.
  pending_.disconnect();
}

void TThemeWatch::Changed() {
  // Replaces a call still waiting, so two changes in a row report once.
  pending_.disconnect();
  pending_ = Glib::signal_idle().connect([this] {
    changed_();
    return false;
  });
}
