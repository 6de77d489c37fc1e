#include "widgets/editor/gtk_edit_control.h"

#include <algorithm>

#include <glibmm/main.h>
#include <glibmm/utility.h>
#include <gtk/gtk.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>

#include "components/line_breaks.h"
#include "components/memo.h"
#include "widgets/align_layout.h"
#include "widgets/editor/buffer_slices.h"
#include "widgets/editor/lf_clipboard.h"
#include "widgets/editor/long_line_cursor.h"
#include "widgets/editor/memo_settings_view.h"
#include "widgets/editor/soft_breaks.h"
#include "widgets/editor/source_view.h"

namespace {

// Appends held back are put in once they reach this size, so that no copy of a large text is
// held besides the buffer's own.
constexpr std::size_t HeldBytes = 64 * 1024;

}  // namespace

TGtkEditControl::TGtkEditControl() : css_(Gtk::CssProvider::create()) {
  scroller_.set_child(view_);
  // Real bars, as the settings ask for, not overlay indicators that show only while scrolling.
  scroller_.set_overlay_scrolling(false);
  scroller_.set_has_frame(true);
  scroller_.get_style_context()->add_provider(css_, MemoCssPriority);
  view_.get_style_context()->add_provider(css_, MemoCssPriority);
  ConnectInput();
  MoveLogicallyOnLongLines(view_.gobj());
  StepOverSoftBreaks(view_.gobj());
  // The view takes its text beam back whenever its state changes; the memo's cursor wins.
  view_.signal_state_flags_changed().connect(
      [this](Gtk::StateFlags) {
        if (view_.is_sensitive()) view_.set_cursor(cursor_);
      },
      true);
  ConnectEnter();
  ConnectContextMenu();
  CopyWithLfLineBreaks(view_);
  readable_.OnBackground = [this](const TRgb& background) { colours_.ShowOn(background); };
  zoom_.OnChange = [this] { gutter_.FitWidthSoon(true); };
}

// The view leaves the scrolled window while every part that follows its scrolling is still there.
TGtkEditControl::~TGtkEditControl() {
  if (firstFrame_ != 0) gtk_widget_remove_tick_callback(GTK_WIDGET(view_.gobj()), firstFrame_);
  colourStart_.disconnect();
  scroller_.unset_child();
}

// The first tick comes as the first frame begins; the idle after it, once that frame is painted.
void TGtkEditControl::ColourOnceDrawn() {
  colours_.Hold();
  firstFrame_ = gtk_widget_add_tick_callback(
      GTK_WIDGET(view_.gobj()),
      +[](GtkWidget*, GdkFrameClock*, gpointer data) {
        auto* self = static_cast<TGtkEditControl*>(data);
        self->firstFrame_ = 0;
        self->colourStart_ = Glib::signal_idle().connect([self] {
          self->colours_.Release();
          return false;
        });
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

// The C signal, which hands over the inserted text as it is, not copied into a Glib::ustring.
// Undo and redo put back what the buffer held before, soft breaks included: that goes in as it
// is. The handlers after a change run after those of the counts, which the change was told to
// first.
void TGtkEditControl::ConnectInput() {
  g_signal_connect(Buffer(), "insert-text",
                   G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* position, gchar* text, gint length,
                                  gpointer self) {
                     static_cast<TGtkEditControl*>(self)->Inserting(
                         *position, {text, static_cast<std::size_t>(length)});
                   }),
                   this);
  g_signal_connect_after(
      Buffer(), "insert-text",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* end, gchar* text, gint length, gpointer self) {
        GtkTextIter start = *end;
        gtk_text_iter_backward_chars(&start, static_cast<int>(g_utf8_strlen(text, length)));
        static_cast<TGtkEditControl*>(self)->Changed(&start, end);
      }),
      this);
  g_signal_connect_after(
      Buffer(), "delete-range",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer self) {
        static_cast<TGtkEditControl*>(self)->Changed(start, end);
      }),
      this);
  g_signal_connect(Buffer(), "changed", G_CALLBACK(+[](GtkTextBuffer*, gpointer self) {
                     static_cast<TGtkEditControl*>(self)->Changed();
                   }),
                   this);
  for (const char* signal : {"undo", "redo"}) {
    g_signal_connect(Buffer(), signal, G_CALLBACK(+[](GtkTextBuffer*, gpointer self) {
                       static_cast<TGtkEditControl*>(self)->restoring_ = true;
                     }),
                     this);
    g_signal_connect_after(Buffer(), signal, G_CALLBACK(+[](GtkTextBuffer*, gpointer self) {
                             static_cast<TGtkEditControl*>(self)->restoring_ = false;
                           }),
                           this);
  }
}

void TGtkEditControl::Inserting(GtkTextIter& position, std::string_view text) {
  colours_.Inserting(text);
  if (restoring_ || replacing_) return;
  std::optional<std::string> replacement = Replacement(text);
  bool endsInBreak = false;
  if (auto broken = WithSoftBreaks(position, replacement ? *replacement : text, endsInBreak))
    replacement = std::move(broken);
  if (!replacement) return;
  // Insert the replacement instead; the iterator must end up after it, as after any insert.
  g_signal_stop_emission_by_name(Buffer(), "insert-text");
  if (replacement->empty()) return;
  replacing_ = true;
  gtk_text_buffer_insert(Buffer(), &position, replacement->data(),
                         static_cast<int>(replacement->size()));
  replacing_ = false;
  // The cursor after what was typed stays before the soft break that follows it, not on the next
  // piece.
  GtkTextIter cursor;
  gtk_text_buffer_get_iter_at_mark(Buffer(), &cursor, gtk_text_buffer_get_insert(Buffer()));
  if (endsInBreak && gtk_text_iter_equal(&cursor, &position)) {
    gtk_text_iter_backward_char(&cursor);
    gtk_text_buffer_place_cursor(Buffer(), &cursor);
  }
}

// Undo and redo put back what was there before, and a stray soft break was dropped then too.
// The colours are decided here, once the soft breaks are counted: the buffer's "changed" comes
// before that.
void TGtkEditControl::Changed(GtkTextIter* start, GtkTextIter* end) {
  if (!restoring_ && softBreaks_.Count() > 0) DropStraySoftBreaks(Buffer(), start, end);
  colours_.Changed();
}

std::optional<std::string> TGtkEditControl::Replacement(std::string_view text) {
  if (programChanges_ == 0 && (input_.charCase != ecNormal || input_.maxLength > 0)) {
    std::optional<std::size_t> room;
    if (input_.maxLength > 0) {
      const std::size_t held = StoredUnits();
      const auto limit = static_cast<std::size_t>(input_.maxLength);
      room = held < limit ? limit - held : 0;
    }
    std::string admitted = AdmittedText(text, input_.charCase, room);
    if (admitted == text) return std::nullopt;
    return admitted;
  }
  if (text.find('\r') == std::string_view::npos) return std::nullopt;
  return WithLfLineBreaks(text);
}

// The buffer's soft breaks are no part of the text, and each of its line breaks is CR LF there.
std::size_t TGtkEditControl::StoredUnits() {
  const auto lines = static_cast<std::size_t>(gtk_text_buffer_get_line_count(Buffer()));
  const std::size_t lineBreaks = lines - 1 - softBreaks_.Count();
  return utf16Count_.Units() - softBreaks_.Count() + lineBreaks;
}

// The program's own text is no step that the user could undo (Ctrl+Z right after a start leaves
// the stored text), and the undo history keeps no copy of it.
template <class Change>
void TGtkEditControl::ProgramChange(Change change) const {
  gtk_text_buffer_begin_irreversible_action(Buffer());
  ++programChanges_;
  change();
  --programChanges_;
  gtk_text_buffer_end_irreversible_action(Buffer());
}

// Enter, when the memo wants none, is taken before the view's own key bindings. The window's
// commands in the editor (F5, the menu keys) are bound by the window (app/form1_commands.cpp).
void TGtkEditControl::ConnectEnter() {
  auto keys = Gtk::EventControllerKey::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this](guint keyval, guint, Gdk::ModifierType state) {
        const bool enter = keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter;
        if (!enter || input_.wantReturns) return false;
        // Enter is then the window's; Ctrl+Enter still breaks the line.
        const auto modifiers =
            state & (Gdk::ModifierType::SHIFT_MASK | Gdk::ModifierType::CONTROL_MASK |
                     Gdk::ModifierType::ALT_MASK);
        if (modifiers == Gdk::ModifierType::CONTROL_MASK) {
          auto buffer = view_.get_buffer();
          buffer->erase_selection(true, view_.get_editable());
          buffer->insert_interactive_at_cursor(std::string(LineBreak), view_.get_editable());
        }
        return true;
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
    if (OnContextPopup && OnContextPopup(x, y)) click->set_state(Gtk::EventSequenceState::CLAIMED);
  });
  view_.add_controller(click);
}

GtkTextBuffer* TGtkEditControl::Buffer() const {
  return gtk_text_view_get_buffer(const_cast<GtkTextView*>(view_.gobj()));
}

void TGtkEditControl::InsertAtEnd(std::string_view text) const {
  ProgramChange([&] {
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(Buffer(), &end);
    gtk_text_buffer_insert(Buffer(), &end, text.data(), static_cast<int>(text.size()));
  });
}

void TGtkEditControl::Flush() const {
  if (held_.empty()) return;
  InsertAtEnd(held_);
  held_.clear();
  heldLineBreaks_ = 0;
}

std::string TGtkEditControl::Text() const {
  Flush();
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(Buffer(), &start, &end);
  return TextBetween(start, end);
}

std::string TGtkEditControl::TextBetween(const GtkTextIter& start, const GtkTextIter& end) const {
  const auto screen =
      Glib::make_unique_ptr_gfree(gtk_text_buffer_get_text(Buffer(), &start, &end, TRUE));
  return ShownText(screen.get());
}

void TGtkEditControl::VisitText(const TTextSlices& visit) const {
  Flush();
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(Buffer(), &start, &end);
  VisitShownText(Buffer(), start, end, visit);
}

// One copy of the buffer, in slices into a string of about its size; it is made the editor's text
// where it is read, on the thread that writes.
TTextSnapshot TGtkEditControl::TextSnapshot() const {
  Flush();
  std::string screen;
  screen.reserve(static_cast<std::size_t>(gtk_text_buffer_get_char_count(Buffer())));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(Buffer(), &start, &end);
  VisitBufferText(Buffer(), start, end, [&](std::string_view slice) { screen += slice; });
  return TTextSnapshot::OfScreenText(std::move(screen));
}

std::unique_ptr<TIdleBufferCopy> TGtkEditControl::TextSnapshotWhenIdle(
    std::function<void(TTextSnapshot)> done) {
  Flush();
  return std::make_unique<TIdleBufferCopy>(Buffer(), [done = std::move(done)](std::string screen) {
    done(TTextSnapshot::OfScreenText(std::move(screen)));
  });
}

void TGtkEditControl::SetText(std::string_view text) {
  held_.clear();
  heldLineBreaks_ = 0;
  ProgramChange(
      [&] { gtk_text_buffer_set_text(Buffer(), text.data(), static_cast<int>(text.size())); });
}

// The buffer never ends in a soft break, so the held appends add exactly their own line breaks.
int TGtkEditControl::LineCount() const {
  return gtk_text_buffer_get_line_count(Buffer()) - static_cast<int>(softBreaks_.Count()) +
         heldLineBreaks_;
}

std::string TGtkEditControl::Line(int index) const {
  // Adding a line asks for the last one: while appends are held it is answered from them, so
  // that many lines reach the buffer in one insert.
  if (heldLineBreaks_ > 0 && index == LineCount() - 1)
    return held_.substr(held_.rfind(LineBreak) + LineBreak.size());
  Flush();
  if (softBreaks_.Count() > 0) {
    const auto [start, end] = EditorLineBounds(Buffer(), index, index == LineCount() - 1);
    return TextBetween(start, end);
  }
  GtkTextIter start, end;
  gtk_text_buffer_get_iter_at_line(Buffer(), &start, index);
  end = start;
  if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
  return BufferText(Buffer(), start, end);
}

void TGtkEditControl::PlaceCaretOnLine(int index) {
  Flush();
  const int last = LineCount() - 1;
  index = std::clamp(index, 0, last);
  GtkTextIter start = EditorLineBounds(Buffer(), index, index == last).first;
  gtk_text_buffer_place_cursor(Buffer(), &start);
  gtk_text_view_scroll_to_mark(view_.gobj(), gtk_text_buffer_get_insert(Buffer()), 0.1, FALSE, 0,
                               0);
  view_.grab_focus();
}

void TGtkEditControl::Append(std::string_view text) {
  if (holds_ == 0) {
    InsertAtEnd(text);
    return;
  }
  const bool pairsWithHeldCr = held_.ends_with(LineBreak[0]) && text.starts_with(LineBreak[1]);
  heldLineBreaks_ += static_cast<int>(LineBreakCount(text)) + (pairsWithHeldCr ? 1 : 0);
  held_ += text;
  // Never between the CR and the LF of a line break, which would then be two.
  if (held_.size() >= HeldBytes && !held_.ends_with(LineBreak[0])) Flush();
}

void TGtkEditControl::HoldRepaint() {
  ++holds_;
}

void TGtkEditControl::ResumeRepaint() {
  if (--holds_ > 0) return;
  Flush();
  std::string().swap(held_);
}

void TGtkEditControl::ShowSettings(const TMemo& memo) {
  TMemoWidgets widgets{scroller_, view_, {}, {}, input_, readable_};
  ShowMemoSettings(widgets, memo);
  cursor_ = std::move(widgets.cursor);
  view_.set_cursor(cursor_);
  if (widgets.css != shownCss_) {
    css_->load_from_data(widgets.css);
    shownCss_ = std::move(widgets.css);
    gutter_.FitWidthSoon(true);
  }
  RealignParentOf(scroller_);
  Changed();
}

void TGtkEditControl::Changed() const {
  if (OnChange) OnChange();
}
