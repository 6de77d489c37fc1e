#include "widgets/editor/long_line_cursor.h"

#include <glibmm/utility.h>

#include <algorithm>
#include <vector>

#include "widgets/editor/soft_breaks.h"

namespace {

// How far on either side of the cursor its next stop is looked for: farther than any grapheme
// of real text reaches.
constexpr int Reach = 64;

// The grapheme boundary next to `iter` within its line, in the direction of `forward`; `iter`
// is neither at the line's end (forward) nor at its start (backward).
void StepInLine(GtkTextIter* iter, bool forward) {
  GtkTextIter from = *iter, to = *iter;
  const int before = gtk_text_iter_get_line_offset(iter);
  gtk_text_iter_backward_chars(&from, std::min(before, Reach));
  if (!gtk_text_iter_ends_line(&to)) {
    GtkTextIter lineEnd = to;
    gtk_text_iter_forward_to_line_end(&lineEnd);
    gtk_text_iter_forward_chars(&to, Reach);
    if (gtk_text_iter_compare(&to, &lineEnd) > 0) to = lineEnd;
  }
  const auto text = Glib::make_unique_ptr_gfree(gtk_text_iter_get_slice(&from, &to));
  const int chars = gtk_text_iter_get_offset(&to) - gtk_text_iter_get_offset(&from);
  std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
  pango_get_log_attrs(text.get(), -1, -1, pango_language_get_default(), attrs.data(), chars + 1);
  const int at = std::min(before, Reach);
  int stop = at;
  do {
    stop += forward ? 1 : -1;
  } while (stop > 0 && stop < chars && !attrs[static_cast<std::size_t>(stop)].is_cursor_position);
  gtk_text_iter_set_offset(iter, gtk_text_iter_get_offset(&from) + stop);
}

// Moves `iter` by `count` cursor positions; a line break is one.
void MoveLogically(GtkTextIter* iter, int count) {
  for (; count > 0; --count) {
    if (gtk_text_iter_is_end(iter)) return;
    if (gtk_text_iter_ends_line(iter))
      gtk_text_iter_forward_line(iter);
    else
      StepInLine(iter, true);
  }
  for (; count < 0; ++count) {
    if (gtk_text_iter_is_start(iter)) return;
    if (gtk_text_iter_starts_line(iter)) {
      gtk_text_iter_backward_line(iter);
      if (!gtk_text_iter_ends_line(iter)) gtk_text_iter_forward_to_line_end(iter);
    } else {
      StepInLine(iter, false);
    }
  }
}

// Moves `adjustment` by as little as brings the range from `start` to `end` into the part in sight,
// which starts at `shown` and is `size` long; where the range is longer, its start.
void Reveal(GtkAdjustment* adjustment, int shown, int size, int start, int end) {
  int shift = std::max(0, end - (shown + size));
  if (start < shown + shift) shift = start - shown;
  // Setting the value ends any animation towards another one.
  gtk_adjustment_set_value(adjustment, gtk_adjustment_get_value(adjustment) + shift);
}

// The view's own scroll to the cursor is animated: on a long line each of its frames lays out and
// draws the pieces in sight again, some 200 ms of work after the key. The scroll jumps instead.
void ScrollToCursorAtOnce(GtkTextView* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter insert;
  gtk_text_buffer_get_iter_at_mark(buffer, &insert, gtk_text_buffer_get_insert(buffer));
  GdkRectangle cursor, shown;
  gtk_text_view_get_iter_location(view, &insert, &cursor);
  gtk_text_view_get_visible_rect(view, &shown);
  auto* scrollable = GTK_SCROLLABLE(view);
  if (GtkAdjustment* across = gtk_scrollable_get_hadjustment(scrollable))
    Reveal(across, shown.x, shown.width, cursor.x, cursor.x + std::max(cursor.width, 1));
  if (GtkAdjustment* down = gtk_scrollable_get_vadjustment(scrollable))
    Reveal(down, shown.y, shown.height, cursor.y, cursor.y + cursor.height);
}

void MoveCursor(GtkTextView* view, GtkMovementStep step, int count, gboolean extend) {
  if (step != GTK_MOVEMENT_VISUAL_POSITIONS && step != GTK_MOVEMENT_LOGICAL_POSITIONS) return;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  GtkTextIter insert, bound;
  gtk_text_buffer_get_iter_at_mark(buffer, &insert, gtk_text_buffer_get_insert(buffer));
  gtk_text_buffer_get_iter_at_mark(buffer, &bound, gtk_text_buffer_get_selection_bound(buffer));
  if (!IsLongLine(insert)) return;
  g_signal_stop_emission_by_name(view, "move-cursor");
  if (!extend && gtk_text_iter_compare(&insert, &bound) != 0) {
    // A selection collapses to its end on the side of the movement, as GTK does it.
    const bool toEnd = (count > 0) == (gtk_text_iter_compare(&insert, &bound) > 0);
    gtk_text_buffer_place_cursor(buffer, toEnd ? &insert : &bound);
  } else {
    MoveLogically(&insert, count);
    if (extend)
      gtk_text_buffer_move_mark(buffer, gtk_text_buffer_get_insert(buffer), &insert);
    else
      gtk_text_buffer_place_cursor(buffer, &insert);
  }
  ScrollToCursorAtOnce(view);
}

}  // namespace

void MoveLogicallyOnLongLines(GtkTextView* view) {
  g_signal_connect(
      view, "move-cursor",
      G_CALLBACK(+[](GtkTextView* moved, GtkMovementStep step, gint count, gboolean extend,
                     gpointer) { MoveCursor(moved, step, count, extend); }),
      nullptr);
  // After the view's own movement: Home, End and the others that it keeps.
  g_signal_connect_after(
      view, "move-cursor",
      G_CALLBACK(+[](GtkTextView* moved, GtkMovementStep, gint, gboolean, gpointer) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(moved);
        GtkTextIter insert;
        gtk_text_buffer_get_iter_at_mark(buffer, &insert, gtk_text_buffer_get_insert(buffer));
        if (IsLongLine(insert)) ScrollToCursorAtOnce(moved);
      }),
      nullptr);
}
