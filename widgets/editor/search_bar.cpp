/*
 * Finds and replaces in a text view's buffer, in short parts run while the main loop is idle. A
 * change of the text drops the scan and starts a copy; the finished copy becomes the searched
 * text, Search makes a pattern and a scan for it, and Work steps the scan to its end. A request
 * that comes too early waits in `pending_` until Work hands it to Do. Replacing all shares that
 * idle handler and goes before any scan. Matches are offsets into the copy, so `text_` turns them
 * into buffer positions and back, which holds only while `textCurrent_` is true.
 */
#include "widgets/editor/search_bar.h"

#include <glibmm/main.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/revealer.h>

#include <algorithm>
#include <utility>

#include "widgets/accessible.h"

namespace {

// A part of the search or of replacing, short enough that keys and drawing go on between parts.
constexpr gint64 PartMicroseconds = 8000;
// Replacing that takes longer than this shows how far it is.
constexpr gint64 ProgressAfterMicroseconds = 300000;

constexpr char FindName[] = "查找";
constexpr char ReplaceName[] = "替换为";
constexpr char NotFound[] = "没有找到";
constexpr char Searching[] = "正在查找…";
constexpr char NthOfAll[] = "第 %1 个，共 %2 个";
constexpr char All[] = "共 %1 个";
constexpr char ReplacedAll[] = "已替换 %1 处";
constexpr char LimitReached[] = "已替换 %1 处；其余的替换会超出编辑器的长度上限";
constexpr char ReplacingProgress[] = "正在替换：%1 / %2";

// A button of the bar: its label or icon, and what screen readers and the tooltip call it.
void Name(Gtk::Button& button, const std::string& name) {
  button.set_tooltip_text(name);
  SetAccessibleLabel(button, name);
  button.set_focus_on_click(false);
}

}  // namespace

TSearchBar::TSearchBar(Gtk::TextView& view) : view_(view) {
  Build();
  ConnectKeys();
  GtkTextIter start;
  gtk_text_buffer_get_start_iter(Buffer(), &start);
  // Left gravity keeps the mark in front of text inserted at its place, so a search from there
  // takes in that text too.
  anchor_ = gtk_text_buffer_create_mark(Buffer(), nullptr, &start, TRUE);
}

// The view must outlive the bar, as its buffer is asked for here. The idle handler goes first
// because it calls Work on this object; `changedHandler_` is zero when the bar is closed.
TSearchBar::~TSearchBar() {
  work_.disconnect();
  if (changedHandler_) g_signal_handler_disconnect(Buffer(), changedHandler_);
  // The step ends while the buffer is still there.
  replacing_.reset();
  gtk_text_buffer_delete_mark(Buffer(), anchor_);
}

void TSearchBar::Build() {
  set_show_close_button(true);
  // The bar takes its room at once: the layout gives the editor the rest, not a sliding edge.
  if (auto* revealer = dynamic_cast<Gtk::Revealer*>(get_first_child()))
    revealer->set_transition_type(Gtk::RevealerTransitionType::NONE);
  set_child(rows_);
  for (Gtk::Box* row : {&findRow_, &switchRow_, &replaceRow_}) {
    row->set_spacing(4);
    rows_.append(*row);
  }
  rows_.set_spacing(4);
  rows_.set_hexpand(true);

  find_.set_hexpand(true);
  find_.set_width_chars(6);
  SetAccessibleLabel(find_, FindName);
  // GTK 4.8 has the property, not yet its setter.
  g_object_set(find_.gobj(), "placeholder-text", FindName, nullptr);
  previous_.set_icon_name("go-up-symbolic");
  Name(previous_, "上一个（Shift+Enter）");
  next_.set_icon_name("go-down-symbolic");
  Name(next_, "下一个（Enter）");
  findRow_.append(find_);
  findRow_.append(previous_);
  findRow_.append(next_);

  const std::pair<Gtk::ToggleButton*, std::pair<const char*, const char*>> switches[] = {
      {&matchCase_, {"Aa", "区分大小写"}},
      {&wholeWord_, {"全字", "全字匹配"}},
      {&regex_, {".*", "正则表达式"}},
  };
  for (const auto& [button, texts] : switches) {
    button->set_label(texts.first);
    Name(*button, texts.second);
    button->signal_toggled().connect([this] { PatternChanged(); });
    switchRow_.append(*button);
  }
  SetAccessibleRole(status_, GTK_ACCESSIBLE_ROLE_STATUS);
  status_.set_xalign(0);
  status_.set_hexpand(true);
  status_.set_wrap(true);
  status_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
  status_.set_selectable(false);
  switchRow_.append(status_);

  replace_.set_hexpand(true);
  replace_.set_width_chars(6);
  replace_.set_placeholder_text(ReplaceName);
  SetAccessibleLabel(replace_, ReplaceName);
  replaceOne_.set_label("替换");
  Name(replaceOne_, "替换");
  replaceAll_.set_label("全部替换");
  Name(replaceAll_, "全部替换");
  replaceRow_.append(replace_);
  replaceRow_.append(replaceOne_);
  replaceRow_.append(replaceAll_);

  // At once, not after the search entry's pause: the search runs while the loop is idle anyway.
  find_.signal_changed().connect([this] { PatternChanged(); });
  find_.signal_activate().connect([this] { Next(); });
  // The bar is not connected to its entry, which would empty the pattern at every close.
  find_.signal_stop_search().connect([this] { Close(); });
  previous_.signal_clicked().connect([this] { Previous(); });
  next_.signal_clicked().connect([this] { Next(); });
  replace_.signal_activate().connect([this] { ReplaceOne(); });
  replaceOne_.signal_clicked().connect([this] { ReplaceOne(); });
  replaceAll_.signal_clicked().connect([this] { ReplaceAll(); });
  // Close, Escape and the bar's own close button all change this one property, so Opened runs
  // whichever way was taken.
  property_search_mode_enabled().signal_changed().connect([this] { Opened(get_search_mode()); });
  set_visible(false);
}

// Shift+Enter goes back, before the entry takes Enter; Escape closes the bar from any of its
// parts, as it does from the pattern.
void TSearchBar::ConnectKeys() {
  auto back = Gtk::EventControllerKey::create();
  back->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  back->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType state) {
        const bool enter = keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter;
        // Other modifiers held with Shift make no difference. Enter without Shift goes on to the
        // entry, whose activation calls Next.
        if (!enter || (state & Gdk::ModifierType::SHIFT_MASK) != Gdk::ModifierType::SHIFT_MASK)
          return false;
        Previous();
        return true;
      },
      false);
  find_.add_controller(back);
  auto escape = Gtk::EventControllerKey::create();
  escape->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType) {
        if (keyval != GDK_KEY_Escape) return false;
        Close();
        return true;
      },
      false);
  add_controller(escape);
}

GtkTextBuffer* TSearchBar::Buffer() const {
  return gtk_text_view_get_buffer(const_cast<GtkTextView*>(view_.gobj()));
}

TSearchOptions TSearchBar::Options() const {
  return {find_.get_text(), matchCase_.get_active(), wholeWord_.get_active(), regex_.get_active()};
}

void TSearchBar::Open(bool replace) {
  replaceRow_.set_visible(replace);
  replaceRow_.set_sensitive(view_.get_editable());
  GtkTextIter start, end;
  const bool selected = gtk_text_buffer_get_selection_bounds(Buffer(), &start, &end);
  // Without a selection both iterators stand at the caret, so the first match is then looked for
  // from there.
  gtk_text_buffer_move_mark(Buffer(), anchor_, &start);
  if (selected) {
    const TSearchableText selection(BufferText(start, end));
    if (selection.Text().find('\n') == std::string::npos) find_.set_text(selection.Text());
  }
  // On a closed bar the new pattern has started nothing yet, since PatternChanged returns while
  // the search mode is off; Show starts the search through Opened. On an open bar it has started
  // already.
  Show();
  find_.grab_focus();
  find_.select_region(0, -1);
}

std::string TSearchBar::BufferText(const GtkTextIter& start, const GtkTextIter& end) const {
  gchar* text = gtk_text_buffer_get_text(Buffer(), &start, &end, TRUE);
  std::string copy = text;
  g_free(text);
  return copy;
}

void TSearchBar::Opened(bool open) {
  if (open) {
    changedHandler_ =
        g_signal_connect(Buffer(), "changed", G_CALLBACK(+[](GtkTextBuffer*, gpointer self) {
                           static_cast<TSearchBar*>(self)->TextChanged();
                         }),
                         this);
    // Set before the copy starts, so that its search ends by selecting the first match from the
    // anchor. Next and Previous put their own request in its place once Show returns.
    pending_ = TPending::First;
    TextChanged();
    return;
  }
  // Replacing all that is under way goes on after a close: `replacing_` and the idle handler are
  // left alone, and FinishReplaceAll then starts no new search.
  g_signal_handler_disconnect(Buffer(), changedHandler_);
  changedHandler_ = 0;
  copy_.reset();
  scan_.reset();
  textCurrent_ = false;
  pending_ = TPending::None;
  set_visible(false);
  view_.grab_focus();
}

void TSearchBar::Show() {
  if (get_search_mode()) return;
  set_visible(true);
  set_search_mode(true);
}

void TSearchBar::Close() {
  set_search_mode(false);
}

bool TSearchBar::Ready() const {
  return textCurrent_ && scan_ && searched_ && !replacing_;
}

void TSearchBar::PatternChanged() {
  if (!get_search_mode()) return;
  replaced_.reset();
  pending_ = TPending::First;
  // Nothing is lost by not searching now: the copy or the replacing under way ends in a Search,
  // which reads the entry and the switches afresh. Searching during a replacing would free the
  // pattern it was started with.
  if (textCurrent_ && !replacing_) Search();
}

void TSearchBar::TextChanged() {
  // Replacing all changes the text many times; it is searched again once, at the end.
  if (replacing_) return;
  textCurrent_ = false;
  scan_.reset();
  ShowStatus();
  if (copy_ && copy_->Copying()) return;
  copy_ = std::make_unique<TIdleBufferCopy>(
      Buffer(), [this](std::string screen) { CopiedText(std::move(screen)); });
}

void TSearchBar::CopiedText(std::string screen) {
  // TextChanged dropped the scan when this copy was called for, so none is reading the text
  // replaced here.
  text_ = TSearchableText(screen);
  textCurrent_ = true;
  Search();
}

void TSearchBar::Search() {
  scan_.reset();
  pattern_ = std::make_unique<TSearchPattern>(Options());
  scan_ = std::make_unique<TMatchScan>(*pattern_, text_.Text());
  searched_ = false;
  KeepWorking();
}

void TSearchBar::KeepWorking() {
  if (!work_.connected())
    work_ = Glib::signal_idle().connect([this] { return Work(); }, Glib::PRIORITY_DEFAULT_IDLE);
}

bool TSearchBar::Work() {
  if (replacing_) {
    if (replacing_->Step(PartMicroseconds))
      FinishReplaceAll();
    else if (g_get_monotonic_time() - replaceStarted_ > ProgressAfterMicroseconds)
      ShowStatus(
          Glib::ustring::compose(ReplacingProgress, replacing_->Replaced(), replacing_->Count()),
          false);
  } else if (scan_ && !searched_) {
    searched_ = scan_->Step(PartMicroseconds);
    if (!searched_) {
      ShowStatus(Searching, false);
    } else {
      ShowStatus();
      // `pending_` is emptied before Do runs, because Do may fill it again: ReplaceOne leaves Next
      // there for the search that follows its change, and clearing it afterwards would lose that.
      Do(std::exchange(pending_, TPending::None));
    }
  }
  // Read only now, since Do may have started replacing all. KeepWorking added no second idle
  // handler then, as this one is still connected, so it must return true for the replacing to go
  // on.
  return replacing_ || (scan_ && !searched_);
}

void TSearchBar::Do(TPending pending) {
  switch (pending) {
    case TPending::None:
      break;
    case TPending::First:
      if (!scan_->Matches().empty()) Select(MatchFrom(text_.TextOffset(IterAt(anchor_))));
      break;
    case TPending::Next:
      Next();
      break;
    case TPending::Previous:
      Previous();
      break;
    case TPending::ReplaceOne:
      ReplaceOne();
      break;
    case TPending::ReplaceAll:
      ReplaceAll();
      break;
  }
}

GtkTextIter TSearchBar::IterAt(GtkTextMark* mark) const {
  GtkTextIter iter;
  gtk_text_buffer_get_iter_at_mark(Buffer(), &iter, mark);
  return iter;
}

// Asked for before the search is done, it is done after; the last request wins.
bool TSearchBar::Later(TPending pending) {
  replaced_.reset();
  if (Ready()) return false;
  // A closed bar keeps no request: ReplaceOne and ReplaceAll, which do not open it, then do
  // nothing.
  if (get_search_mode()) pending_ = pending;
  return true;
}

// Closed, the bar opens with its last pattern; the focus stays in the editor.
void TSearchBar::Next() {
  // Show has to come before Later: opening sets `pending_` to First, and Later then overwrites it
  // with Next.
  Show();
  if (Later(TPending::Next) || scan_->Matches().empty()) return;
  // The search goes on from the selection's end. With matches at 0, 4 and 8, each two long, and
  // the one at 4 selected, offset 6 gives the match at 8; from there, offset 10 is past them all
  // and gives the first.
  Select(MatchFrom(Selection().second));
}

void TSearchBar::Previous() {
  Show();
  if (Later(TPending::Previous) || scan_->Matches().empty()) return;
  const std::vector<TMatch>& matches = scan_->Matches();
  const int start = Selection().first;
  const auto after = std::ranges::lower_bound(matches, start, {}, &TMatch::start);
  // With matches at 0, 4 and 8 and the selection starting at 4, `after` is index 1 and index 0 is
  // selected. Starting at 0, `after` is the first, so the last is taken, index 2.
  Select(after == matches.begin() ? matches.size() - 1
                                  : static_cast<std::size_t>(after - matches.begin()) - 1);
}

// The binary search needs the matches in order of their starts. An empty list gives 0 as well,
// which is no valid index, so callers check for that first.
std::size_t TSearchBar::MatchFrom(int offset) const {
  const std::vector<TMatch>& matches = scan_->Matches();
  const auto from = std::ranges::lower_bound(matches, offset, {}, &TMatch::start);
  return from == matches.end() ? 0 : static_cast<std::size_t>(from - matches.begin());
}

std::pair<int, int> TSearchBar::Selection() const {
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(Buffer(), &start, &end);
  return {text_.TextOffset(start), text_.TextOffset(end)};
}

std::optional<std::size_t> TSearchBar::SelectedMatch() const {
  const std::vector<TMatch>& matches = scan_->Matches();
  const auto [start, end] = Selection();
  const auto at = std::ranges::lower_bound(matches, start, {}, &TMatch::start);
  // Both ends must agree: with a match from 4 to 6, a selection from 4 to 5 is not that match.
  if (at == matches.end() || at->start != start || at->end != end) return std::nullopt;
  return static_cast<std::size_t>(at - matches.begin());
}

// The caret at the match's end, the match selected and in sight.
void TSearchBar::Select(std::size_t index) {
  const TMatch& match = scan_->Matches()[index];
  const GtkTextIter start = text_.StartIter(Buffer(), match.start);
  const GtkTextIter end = text_.EndIter(Buffer(), match.end);
  gtk_text_buffer_select_range(Buffer(), &end, &start);
  gtk_text_view_scroll_to_mark(view_.gobj(), gtk_text_buffer_get_insert(Buffer()), 0.0, FALSE, 0.0,
                               0.0);
  ShowStatus();
}

void TSearchBar::ReplaceOne() {
  // The test for editing comes first, so a read-only view does not even leave a request waiting.
  if (!view_.get_editable() || Later(TPending::ReplaceOne)) return;
  const std::optional<std::size_t> selected = SelectedMatch();
  if (!selected) {
    Next();
    return;
  }
  const std::string with = replace_.get_text();
  if (const std::string error = pattern_->ReplacementError(with); !error.empty()) {
    ShowStatus(error, true);
    return;
  }
  const TMatch& match = scan_->Matches()[*selected];
  // Worked out before the buffer is touched: the deletion emits "changed", at which TextChanged
  // frees the scan, and `match` with it.
  const std::string replacement = pattern_->Replacement(text_.Text(), match, with);
  GtkTextIter start = text_.StartIter(Buffer(), match.start);
  GtkTextIter end = text_.EndIter(Buffer(), match.end);
  // The user action joins the deletion and the insertion, so one undo takes back both.
  gtk_text_buffer_begin_user_action(Buffer());
  gtk_text_buffer_delete(Buffer(), &start, &end);
  // The deletion leaves `start` valid at the gap, and the caret ends up behind the inserted text.
  // Replacing the first letter of "a a" with "aa" puts it at 2, so of the new matches at 0, 1 and
  // 3 the one at 3 comes next.
  gtk_text_buffer_insert(Buffer(), &start, replacement.data(),
                         static_cast<int>(replacement.size()));
  gtk_text_buffer_end_user_action(Buffer());
  // The text is searched again; then the caret, after the replacement, leads to the next match.
  pending_ = TPending::Next;
}

void TSearchBar::ReplaceAll() {
  if (!view_.get_editable() || Later(TPending::ReplaceAll) || scan_->Matches().empty()) return;
  const std::string with = replace_.get_text();
  if (const std::string error = pattern_->ReplacementError(with); !error.empty()) {
    ShowStatus(error, true);
    return;
  }
  replacing_ =
      std::make_unique<TReplaceAll>(view_.gobj(), text_, *pattern_, scan_->Matches(), with);
  replaceStarted_ = g_get_monotonic_time();
  KeepWorking();
}

void TSearchBar::FinishReplaceAll() {
  // The count outlives the search that follows and stays on show until Later or PatternChanged
  // clears it.
  replaced_ = replacing_->Replaced();
  limitReached_ = replacing_->LimitReached();
  // Has to go before TextChanged, which returns at once while `replacing_` is set.
  replacing_.reset();
  if (get_search_mode()) TextChanged();
  ShowStatus();
}

// Until the search is done, what was shown stays, lest it flicker at every key.
void TSearchBar::ShowStatus() {
  // The order ranks the messages: a faulty pattern hides the count of replacements, and that count
  // hides the number of matches.
  if (pattern_ && !pattern_->Error().empty()) return ShowStatus(pattern_->Error(), true);
  if (replaced_)
    return ShowStatus(
        Glib::ustring::compose(limitReached_ ? LimitReached : ReplacedAll, *replaced_),
        limitReached_);
  if (!Ready()) return;
  if (!scan_->Error().empty()) return ShowStatus(scan_->Error(), true);
  const std::size_t count = scan_->Matches().size();
  if (count == 0) return ShowStatus(find_.get_text().empty() ? "" : NotFound, false);
  if (const std::optional<std::size_t> selected = SelectedMatch())
    return ShowStatus(Glib::ustring::compose(NthOfAll, *selected + 1, count), false);
  ShowStatus(Glib::ustring::compose(All, count), false);
}

void TSearchBar::ShowStatus(const std::string& text, bool error) {
  status_.set_text(text);
  if (error)
    status_.add_css_class("error");
  else
    status_.remove_css_class("error");
}
