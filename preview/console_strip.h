#pragma once

#include <giomm/liststore.h>
#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/listview.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/singleselection.h>
#include <gtkmm/togglebutton.h>
#include <webkit/webkit.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "preview/console_extension/console_protocol.h"
#include "widgets/theme_watch.h"

// One message of the page's console, as the strip shows it.
struct TConsoleMessage {
  TConsoleLevel level;
  std::string text;
  // The line it came from, 1-based; 0 when the engine does not know it.
  int line;
  // The URI of the document or script it came from, as the engine names it.
  std::string source;
  // Whether `line` is a line of the page's own document, and so of the editor's text.
  bool ofPage;
};

// The page's console under the preview: what the page logs and its uncaught errors, newest last,
// each with its kind and where it came from. Its header says how many there are; a click on it
// or Ctrl+Shift+J opens and closes the list, which an error opens by itself. It keeps the newest
// KeptMessages and says how many older ones it dropped, and takes in what arrives at most once a
// frame, so that a page that logs in a loop does not slow the window. The messages come from the
// console's web-process module (console_extension/); none is added to the page.
class TConsoleStrip : public Gtk::Box {
 public:
  static constexpr std::size_t KeptMessages = 5000;

  explicit TConsoleStrip(WebKitWebView* view);
  ~TConsoleStrip() override;

  bool IsOpen() const { return open_; }
  // Opens or closes the list; a closed strip keeps its header while it holds messages.
  void SetOpen(bool open);
  // Empties it for the next page: what the page before sends from here on is not shown.
  void Clear();
  // Puts the keyboard focus on the newest message (on the header when there is none).
  void FocusNewest();
  // Whether the keyboard focus is inside the strip.
  bool HoldsFocus() const;
  // The height it takes at the foot of a preview `height` high; 0 while it is hidden.
  int HeightWithin(int width, int height);

  // A message of the page's document was chosen (a click, or Enter): its line, 1-based.
  std::function<void(int line)> OnChooseLine;

  // What it shows, for the tests.
  std::vector<TConsoleMessage> Messages() const;
  std::uint64_t Dropped() const { return dropped_; }
  Gtk::ToggleButton& Header() { return header_; }
  Gtk::ListView& List() { return list_; }

 private:
  class TRow;

  void ShowErrorColour();
  void BuildList();
  void Received(GVariant* content);
  void TakeInSoon();
  void TakeIn();
  void Choose(guint position);
  void ShowSummary();
  void ShowPresence();

  static gboolean OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer strip);
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer strip);

  WebKitWebView* view_;
  Gtk::ToggleButton header_;
  Gtk::ScrolledWindow scroller_;
  Glib::RefPtr<Gio::ListStore<TRow>> rows_;
  Glib::RefPtr<Gtk::SingleSelection> selection_;
  Gtk::ListView list_;
  // Arrived, not yet shown; never more than KeptMessages.
  std::vector<TConsoleMessage> arrived_;
  sigc::connection takeIn_;
  // The milliseconds from an arrival to its taking in: longer after a long taking in.
  guint takeInSpacing_ = 16;
  // The errors' colour, readable on the strip under the theme in use.
  Glib::RefPtr<Gtk::CssProvider> errorCss_;
  TThemeWatch theme_;
  std::uint64_t dropped_ = 0;
  std::size_t errors_ = 0;
  bool open_ = false;
  // Cleared for the next page, which has not begun yet.
  bool awaitingPage_ = false;
  // The list follows the newest message unless the user scrolled away from it.
  bool followNewest_ = true;
};
