#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/searchbar.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/textview.h>
#include <gtkmm/togglebutton.h>
#include <sigc++/connection.h>

#include <memory>
#include <optional>
#include <string>

#include "widgets/editor/idle_buffer_copy.h"
#include "widgets/editor/text_replace.h"
#include "widgets/editor/text_search.h"

// The bar over the editor that finds and replaces in its text: a pattern, the switches for case,
// whole words and regular expressions, the way to the next and the previous match, "n of m", and
// a row that replaces one match or all. The text is copied and searched while the main loop is
// idle, again after every change while the bar is open, so that a large text keeps typing
// quick; what the user asks for meanwhile is done once the search is.
class TSearchBar : public Gtk::SearchBar {
 public:
  explicit TSearchBar(Gtk::TextView& view);
  ~TSearchBar() override;

  // Opens the bar, the editor's selection (within a line) as its pattern, the focus in the
  // pattern; with the replace row when `replace`.
  void Open(bool replace);
  // Selects the next or the previous match in the editor, round the end of the text; a closed bar
  // opens for it, with the pattern it had.
  void Next();
  void Previous();
  // Replaces the selected match and goes to the next; selects the next match when none is
  // selected.
  void ReplaceOne();
  void ReplaceAll();
  // Closes the bar: the focus goes back to the editor, where the match stays selected.
  void Close();

  // The search and any replacing are done: the matches are those of the text as it is.
  bool Ready() const;

  Gtk::SearchEntry& FindEntry() { return find_; }
  Gtk::Entry& ReplaceEntry() { return replace_; }
  Gtk::ToggleButton& MatchCase() { return matchCase_; }
  Gtk::ToggleButton& WholeWord() { return wholeWord_; }
  Gtk::ToggleButton& Regex() { return regex_; }
  const Gtk::Label& Status() const { return status_; }

 private:
  // What to do once the search is done.
  enum class TPending { None, First, Next, Previous, ReplaceOne, ReplaceAll };

  void Build();
  void ConnectKeys();
  GtkTextBuffer* Buffer() const;
  std::string BufferText(const GtkTextIter& start, const GtkTextIter& end) const;
  GtkTextIter IterAt(GtkTextMark* mark) const;
  TSearchOptions Options() const;
  void Show();
  void Opened(bool open);
  // The pattern or a switch changed: search again, then select the first match from where the
  // search began.
  void PatternChanged();
  // The text changed: copy it and search it again.
  void TextChanged();
  void CopiedText(std::string screen);
  // Searches the text copied already.
  void Search();
  // One part of the search or of replacing all; false once nothing is left.
  bool Work();
  void KeepWorking();
  // Until the search is done, `pending` waits for it: true then.
  bool Later(TPending pending);
  void Do(TPending pending);
  void FinishReplaceAll();
  void Select(std::size_t index);
  // The match that the editor's selection is, if it is one.
  std::optional<std::size_t> SelectedMatch() const;
  // The first match at `offset` or after it, round to the first.
  std::size_t MatchFrom(int offset) const;
  // The editor's selection in the searched text.
  std::pair<int, int> Selection() const;
  // What the search found, or what is wrong.
  void ShowStatus();
  void ShowStatus(const std::string& text, bool error);

  Gtk::TextView& view_;
  Gtk::Box rows_{Gtk::Orientation::VERTICAL};
  Gtk::Box findRow_;
  Gtk::Box switchRow_;
  Gtk::Box replaceRow_;
  Gtk::SearchEntry find_;
  Gtk::Button previous_;
  Gtk::Button next_;
  Gtk::ToggleButton matchCase_;
  Gtk::ToggleButton wholeWord_;
  Gtk::ToggleButton regex_;
  Gtk::Label status_;
  Gtk::Entry replace_;
  Gtk::Button replaceOne_;
  Gtk::Button replaceAll_;

  // Where the search began, for the first match of a new pattern.
  GtkTextMark* anchor_ = nullptr;
  gulong changedHandler_ = 0;
  std::unique_ptr<TIdleBufferCopy> copy_;
  // The text copied for the search, valid while `textCurrent_`.
  TSearchableText text_;
  bool textCurrent_ = false;
  std::unique_ptr<TSearchPattern> pattern_;
  std::unique_ptr<TMatchScan> scan_;
  bool searched_ = false;
  std::unique_ptr<TReplaceAll> replacing_;
  gint64 replaceStarted_ = 0;
  // What the last replacing of all replaced, shown until the user asks for more.
  std::optional<std::size_t> replaced_;
  bool limitReached_ = false;
  TPending pending_ = TPending::None;
  sigc::connection work_;
};
