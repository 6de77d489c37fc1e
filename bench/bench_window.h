#pragma once

#include <glibmm/main.h>
#include <gtkmm/application.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Unit1.h"

// The program's main window in a benchmark's own process, shown as the program shows it, on the
// display it finds or on a virtual one of its own; its state file lies in a folder of its own
// under $TMPDIR, which goes with it.
class TBenchWindow {
 public:
  TBenchWindow();
  ~TBenchWindow();
  TBenchWindow(const TBenchWindow&) = delete;
  TBenchWindow& operator=(const TBenchWindow&) = delete;

  TForm1& Form() { return *form_; }
  const std::filesystem::path& Folder() const { return folder_; }
  const std::string& StatePath() const { return statePath_; }
  // Shows `page` in the preview as F5 does, once the page before it has loaded, and waits until
  // its own load has finished.
  void Refresh(const std::string& page);

 private:
  Glib::RefPtr<Gtk::Application> application_;
  std::filesystem::path folder_;
  std::string statePath_;
  std::unique_ptr<TForm1> form_;
  // The loads asked for, the start page's included, and those finished.
  int loadsAsked_ = 1;
  int loadsFinished_ = 0;
};

// Runs the events that wait, without blocking.
void RunPending();

// Runs the loop, blocking between events, until `done` holds; fails after a minute without.
template <class TDone>
void IterateUntil(const TDone& done) {
  auto context = Glib::MainContext::get_default();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("no answer in a minute");
    context->iteration(true);
  }
}
