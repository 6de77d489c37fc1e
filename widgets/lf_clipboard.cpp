#include "widgets/lf_clipboard.h"

#include <gdkmm/clipboard.h>

#include "widgets/line_breaks.h"
#include "widgets/soft_breaks.h"

namespace {

// What the view's own copy does, but with LF line breaks and without the soft breaks of long
// lines; false when nothing is selected.
bool CopySelection(Gtk::TextView& view) {
  const Glib::RefPtr<Gtk::TextBuffer> buffer = view.get_buffer();
  Gtk::TextBuffer::iterator start, end;
  if (!buffer->get_selection_bounds(start, end)) return false;
  view.get_clipboard()->set_text(
      WithLfLineBreaks(TextWithoutSoftBreaks(buffer->gobj(), *start.gobj(), *end.gobj())));
  return true;
}

}  // namespace

void CopyWithLfLineBreaks(Gtk::TextView& view) {
  g_signal_connect(view.gobj(), "copy-clipboard", G_CALLBACK(+[](GtkTextView* gtkView) {
                     CopySelection(*Glib::wrap(gtkView));
                     g_signal_stop_emission_by_name(gtkView, "copy-clipboard");
                   }),
                   nullptr);
  // As the view's own cut: copied even where the text may not be changed, deleted only where it
  // may.
  g_signal_connect(view.gobj(), "cut-clipboard", G_CALLBACK(+[](GtkTextView* gtkView) {
                     Gtk::TextView& cutView = *Glib::wrap(gtkView);
                     if (CopySelection(cutView)) {
                       cutView.get_buffer()->erase_selection(true, cutView.get_editable());
                     }
                     g_signal_stop_emission_by_name(gtkView, "cut-clipboard");
                   }),
                   nullptr);
}
