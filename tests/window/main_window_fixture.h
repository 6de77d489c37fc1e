#pragma once

#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/eventcontrollerkey.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"

using namespace std::chrono_literals;

// A box the program showed; in the tests boxes are recorded instead of shown.
struct TShownBox {
  std::string caption;
  std::string text;
};
std::vector<TShownBox>& ShownBoxes();

// Runs the main loop until `done` holds, or gives up at `deadline` (which only stops a hang).
bool IterateUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 30s);

// The real main window, shown on the (virtual) display, with the empty page loaded.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TForm1& Form() { return *form_; }
  WebKitWebView* View() { return form_->WebBrowser1->View(); }
  Gtk::TextView& Editor() { return form_->EditControl().View(); }

  // A key through the X server, as a user's would come; `modifiers` are keysyms held down
  // meanwhile. Returns once the window has received the key.
  void PressKey(unsigned keysym, const std::vector<unsigned>& modifiers = {});

  // Counts the page loads that finish.
  int LoadsFinished() const { return loadsFinished_; }
  // Waits until `count` loads have finished.
  bool WaitForLoads(int count);
  // The value of a script run in the page, as text.
  std::string Evaluate(const std::string& script);
  // The bytes the page was loaded from; none for the empty page.
  std::string PageBytes();

  // Replaces N1's click with one that counts and then does what N1 did.
  int& CountClicks();

 private:
  std::unique_ptr<TForm1> form_;
  int releasesSeen_ = 0;
  int loadsFinished_ = 0;
  int clicks_ = 0;
};
