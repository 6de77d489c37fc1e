/*
 * Holds a memo's text in a GTK text view, with its line breaks kept as CR LF. What the user types
 * or pastes passes an insert handler that applies the case and length limits; changes by the
 * program run inside ProgramChange, which lifts those limits. Between HoldRepaint and
 * ResumeRepaint, appends gather in held_, so code that reads the buffer must call Flush first or
 * allow for them. Key presses and secondary clicks are handled in the capture phase, ahead of the
 * view's own handling.
 */
#include "widgets/gtk_edit_control.h"

#include <glibmm/exceptionhandler.h>
#include <gtk/gtk.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>

#include <memory>

#include "components/memo.h"
#include "widgets/align_layout.h"
#include "widgets/lf_clipboard.h"
#include "widgets/line_breaks.h"
#include "widgets/memo_settings_view.h"
#include "widgets/short_cut.h"

namespace {

// TRUE keeps invisible text in the result. GTK hands over a copy that must be released with
// g_free, even if building the string throws.
std::string BufferText(GtkTextBuffer* buffer, const GtkTextIter* start, const GtkTextIter* end) {
  std::unique_ptr<char, decltype(&g_free)> text(gtk_text_buffer_get_text(buffer, start, end, TRUE),
                                                g_free);
  return text.get();
}

// The key's level-0 symbol, so that Shift+1 is the 1 key with Shift rather than "!".
guint UnshiftedKeyval(Gtk::EventControllerKey& keys, guint keycode, guint keyval) {
  guint unshifted = 0;
  // Modifiers of 0 ask for the plain symbol, while passing the active group keeps the user's
  // keyboard layout.
  if (gdk_display_translate_key(keys.get_widget()->get_display()->gobj(), keycode,
                                static_cast<GdkModifierType>(0), static_cast<int>(keys.get_group()),
                                &unshifted, nullptr, nullptr, nullptr)) {
    return unshifted;
  }
  return keyval;
}

// Counts whole pairs alone: "a\r\nb\n" gives 1.
int CrLfCount(std::string_view text) {
  int count = 0;
  for (std::size_t i = text.find("\r\n"); i != std::string_view::npos; i = text.find("\r\n", i + 2))
    ++count;
  return count;
}

}  // namespace

// textCopy_ is built from view_'s buffer, so view_ must be declared before it. The insert handler
// hangs on the same buffer, so giving the view another one would leave both behind.
TGtkEditControl::TGtkEditControl()
    : textCopy_(view_.get_buffer()->gobj(), [this] { Changed(); }),
      css_(Gtk::CssProvider::create()) {
  scroller_.set_child(view_);
  // Real bars, as the settings ask for, not overlay indicators that show only while scrolling.
  scroller_.set_overlay_scrolling(false);
  scroller_.set_has_frame(true);
  view_.get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  ConnectInput();
  // The view takes its text beam back whenever its state changes; the memo's cursor wins.
  view_.signal_state_flags_changed().connect(
      [this](Gtk::StateFlags) {
        if (view_.is_sensitive()) view_.set_cursor(cursor_);
      },
      true);
  ConnectShortCuts();
  ConnectContextMenu();
  CopyWithLfLineBreaks(view_);
}

void TGtkEditControl::ConnectInput() {
  auto buffer = view_.get_buffer();
  buffer->signal_insert().connect(
      [this, buffer](Gtk::TextBuffer::iterator& position, const Glib::ustring& text, int) {
        // This runs before the default handler that does the insert. The insert made below raises
        // the signal again and goes in once Replacement has nothing left to change.
        std::optional<std::string> replacement = Replacement(text.raw());
        if (!replacement) return;
        // Insert the replacement instead; the iterator must end up after it, as after any
        // insert.
        g_signal_stop_emission_by_name(buffer->gobj(), "insert-text");
        if (!replacement->empty()) position = buffer->insert(position, *replacement);
      },
      false);
}

// nullopt lets the text in as it is; an empty string refuses it. The limits bind only the user's
// input, so text set by the program may be longer than maxLength.
std::optional<std::string> TGtkEditControl::Replacement(std::string_view text) const {
  if (programChanges_ == 0 && (input_.charCase != ecNormal || input_.maxLength > 0)) {
    std::optional<std::size_t> room;
    if (input_.maxLength > 0) {
      const std::size_t held = Utf16Length(Text());
      const auto limit = static_cast<std::size_t>(input_.maxLength);
      // With a limit of 10, 8 held leave room for 2. Program text may already exceed the limit: 12
      // held give 0, where the unsigned subtraction would wrap to a huge number.
      room = held < limit ? limit - held : 0;
    }
    std::string admitted = AdmittedText(text, input_.charCase, room);
    if (admitted == text) return std::nullopt;
    return admitted;
  }
  if (HasLoneLineBreak(text)) return WithCrLfLineBreaks(text);
  return std::nullopt;
}

// The insert signals arrive while the change runs, so Replacement sees the count above zero. A
// count rather than a flag keeps the outer change marked after a nested one ends.
template <class Change>
void TGtkEditControl::ProgramChange(Change change) const {
  ++programChanges_;
  change();
  --programChanges_;
}

void TGtkEditControl::ConnectShortCuts() {
  auto keys = Gtk::EventControllerKey::create();
  // Before the view's own key bindings: a shortcut is consumed before the editor sees the key.
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  // The lambda holds the controller as a raw pointer: a RefPtr stored in the controller's own
  // signal would keep it alive for good.
  keys->signal_key_pressed().connect(
      [this, keys = keys.get()](guint keyval, guint keycode, Gdk::ModifierType state) {
        // The state also carries locks such as Caps Lock; masking them off lets the comparisons
        // below be exact.
        const auto modifiers =
            state & (Gdk::ModifierType::SHIFT_MASK | Gdk::ModifierType::CONTROL_MASK |
                     Gdk::ModifierType::ALT_MASK);
        const bool menuKey = keyval == GDK_KEY_Menu ||
                             (keyval == GDK_KEY_F10 && modifiers == Gdk::ModifierType::SHIFT_MASK);
        const bool enter = keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter;
        if (enter && !input_.wantReturns) {
          // Enter is then the window's; Ctrl+Enter still breaks the line.
          if (modifiers == Gdk::ModifierType::CONTROL_MASK) {
            auto buffer = view_.get_buffer();
            // The break replaces the selection, as typing does. Both calls take the editable flag,
            // so a read-only view stays unchanged.
            buffer->erase_selection(true, view_.get_editable());
            buffer->insert_interactive_at_cursor("\r\n", view_.get_editable());
          }
          return true;
        }
        try {
          if (menuKey) return OnContextPopup && OnContextPopup(0, 0);
          const int shortCut = ShortCutOf(UnshiftedKeyval(*keys, keycode, keyval), modifiers);
          return shortCut != 0 && OnShortCut && OnShortCut(shortCut);
        } catch (...) {
          // The key was taken even though its command failed; the failure goes to the error box.
          Glib::exception_handlers_invoke();
          return true;
        }
      },
      false);
  view_.add_controller(keys);
}

void TGtkEditControl::ConnectContextMenu() {
  auto click = Gtk::GestureClick::create();
  click->set_button(GDK_BUTTON_SECONDARY);
  click->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  click->signal_pressed().connect([this, click = click.get()](int, double x, double y) {
    view_.grab_focus();
    // Claiming the press keeps it from the view's own gestures, which would otherwise open the
    // built-in menu.
    if (OnContextPopup && OnContextPopup(x, y)) click->set_state(Gtk::EventSequenceState::CLAIMED);
  });
  view_.add_controller(click);
}

// The const readers see view_ as const, but GTK's getter takes a mutable view and Flush has to
// insert into the buffer.
GtkTextBuffer* TGtkEditControl::Buffer() const {
  return gtk_text_view_get_buffer(const_cast<GtkTextView*>(view_.gobj()));
}

// Const because the readers call it. It runs as a program change, so held text is not cut to
// maxLength.
void TGtkEditControl::Flush() const {
  if (held_.empty()) return;
  ProgramChange([this] {
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(Buffer(), &end);
    gtk_text_buffer_insert(Buffer(), &end, held_.data(), static_cast<int>(held_.size()));
  });
  held_.clear();
  heldLineBreaks_ = 0;
}

std::string TGtkEditControl::Text() const {
  Flush();
  GtkTextBuffer* buffer = Buffer();
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  return BufferText(buffer, &start, &end);
}

TSharedText TGtkEditControl::TextSnapshot() const {
  Flush();
  return textCopy_.Text();
}

// Held appends are dropped rather than flushed, since the new text replaces them anyway. holds_
// stays, so later appends are still held.
void TGtkEditControl::SetText(std::string_view text) {
  held_.clear();
  heldLineBreaks_ = 0;
  ProgramChange([&] { view_.get_buffer()->set_text(std::string(text)); });
}

// The buffer never ends in a lone CR (every line break that comes in is made CR LF), so the
// held appends add exactly their own line breaks.
int TGtkEditControl::LineCount() const {
  // Counts without flushing: 3 lines in the buffer and "a\r\nb\r\n" held give 5.
  return gtk_text_buffer_get_line_count(Buffer()) + heldLineBreaks_;
}

std::string TGtkEditControl::Line(int index) const {
  // Adding a line asks for the last one: while appends are held it is answered from them, so
  // that many lines reach the buffer in one insert.
  if (heldLineBreaks_ > 0 && index == LineCount() - 1) return held_.substr(held_.rfind("\r\n") + 2);
  Flush();
  GtkTextBuffer* buffer = Buffer();
  GtkTextIter start, end;
  gtk_text_buffer_get_iter_at_line(buffer, &start, index);
  end = start;
  // On an empty line the iterator is already at the end, and moving on would run to the end of the
  // next line.
  if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
  return BufferText(buffer, &start, &end);
}

void TGtkEditControl::Append(std::string_view text) {
  if (holds_ > 0) {
    // A pair may be split over two appends: "a\r" then "\nb" hold no CR LF on their own but make
    // one when joined.
    const bool pairsWithHeldCr = !held_.empty() && held_.back() == '\r' && text.starts_with('\n');
    heldLineBreaks_ += CrLfCount(text) + (pairsWithHeldCr ? 1 : 0);
    held_ += text;
    return;
  }
  auto buffer = view_.get_buffer();
  ProgramChange([&] { buffer->insert(buffer->end(), std::string(text)); });
}

void TGtkEditControl::HoldRepaint() {
  ++holds_;
}

// Holds nest, and only the last release flushes, so each HoldRepaint needs its own ResumeRepaint.
void TGtkEditControl::ResumeRepaint() {
  if (--holds_ == 0) Flush();
}

void TGtkEditControl::ShowSettings(const TMemo& memo) {
  TMemoWidgets widgets{scroller_, view_, {}, {}, input_};
  ShowMemoSettings(widgets, memo);
  cursor_ = std::move(widgets.cursor);
  view_.set_cursor(cursor_);
  // Loading CSS restyles the view, so it is done only when the text of the CSS differs from what
  // is loaded.
  if (widgets.css != shownCss_) {
    css_->load_from_data(widgets.css);
    shownCss_ = std::move(widgets.css);
  }
  const TMargins& margins = memo.Margins();
  const TSizeConstraints& constraints = memo.Constraints();
  const TPlacement placement{memo.Left(),
                             memo.Top(),
                             memo.Width(),
                             memo.Height(),
                             memo.Align(),
                             memo.Visible(),
                             memo.AlignWithMargins(),
                             {margins.Left(), margins.Top(), margins.Right(), margins.Bottom()},
                             {constraints.MinWidth(), constraints.MaxWidth(),
                              constraints.MinHeight(), constraints.MaxHeight()}};
  // Settings that do not touch the placement, such as a colour, leave the parent's layout alone.
  if (placement != placement_) {
    placement_ = placement;
    RealignParentOf(scroller_);
  }
  Changed();
}

void TGtkEditControl::Changed() const {
  if (OnChange) OnChange();
}
