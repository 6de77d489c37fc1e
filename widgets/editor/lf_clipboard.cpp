#include "widgets/editor/lf_clipboard.h"

#include "widgets/editor/selection_content.h"

namespace {

// What the view's own copy does, but as other programs get it; false when nothing is selected.
bool CopySelection(GtkTextView* view) {
  GBytes* text = SelectionForOtherPrograms(gtk_text_view_get_buffer(view));
  if (!text) return false;
  GdkContentProvider* content = NewTextContent(text);
  gdk_clipboard_set_content(gtk_widget_get_clipboard(GTK_WIDGET(view)), content);
  g_object_unref(content);
  return true;
}

void ConnectCopyAndCut(GtkTextView* view) {
  g_signal_connect(view, "copy-clipboard", G_CALLBACK(+[](GtkTextView* copied) {
                     CopySelection(copied);
                     g_signal_stop_emission_by_name(copied, "copy-clipboard");
                   }),
                   nullptr);
  // As the view's own cut: copied even where the text may not be changed, deleted only where it
  // may.
  g_signal_connect(view, "cut-clipboard", G_CALLBACK(+[](GtkTextView* cut) {
                     if (CopySelection(cut)) {
                       gtk_text_buffer_delete_selection(gtk_text_view_get_buffer(cut), TRUE,
                                                        gtk_text_view_get_editable(cut));
                     }
                     g_signal_stop_emission_by_name(cut, "cut-clipboard");
                   }),
                   nullptr);
}

constexpr char PrimaryContentKey[] = "brambleby-primary-content";

// The selection, while there is one, is the primary selection, read only when a program asks.
void OfferSelection(GtkTextView* view) {
  auto* content =
      static_cast<GdkContentProvider*>(g_object_get_data(G_OBJECT(view), PrimaryContentKey));
  GdkClipboard* primary = gtk_widget_get_primary_clipboard(GTK_WIDGET(view));
  const bool selected = gtk_text_buffer_get_has_selection(gtk_text_view_get_buffer(view));
  const bool offered = gdk_clipboard_get_content(primary) == content;
  if (selected && !offered) gdk_clipboard_set_content(primary, content);
  if (!selected && offered) gdk_clipboard_set_content(primary, nullptr);
}

void ConnectPrimarySelection(GtkTextView* view) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  g_object_set_data_full(G_OBJECT(view), PrimaryContentKey, NewSelectionContent(buffer),
                         g_object_unref);
  // The view offers the buffer's own text as the primary selection while it is realized; it
  // takes that offer back itself when it is unrealized, so it finds it there again.
  g_signal_connect_after(view, "realize", G_CALLBACK(+[](GtkTextView* realized) {
                           gtk_text_buffer_remove_selection_clipboard(
                               gtk_text_view_get_buffer(realized),
                               gtk_widget_get_primary_clipboard(GTK_WIDGET(realized)));
                           OfferSelection(realized);
                         }),
                         nullptr);
  g_signal_connect(view, "unrealize", G_CALLBACK(+[](GtkTextView* unrealized) {
                     gtk_text_buffer_add_selection_clipboard(
                         gtk_text_view_get_buffer(unrealized),
                         gtk_widget_get_primary_clipboard(GTK_WIDGET(unrealized)));
                   }),
                   nullptr);
  g_signal_connect_after(
      buffer, "mark-set",
      G_CALLBACK(+[](GtkTextBuffer* marked, GtkTextIter*, GtkTextMark* mark, GtkTextView* shown) {
        if (mark == gtk_text_buffer_get_insert(marked) ||
            mark == gtk_text_buffer_get_selection_bound(marked)) {
          if (gtk_widget_get_realized(GTK_WIDGET(shown))) OfferSelection(shown);
        }
      }),
      view);
}

}  // namespace

void CopyWithLfLineBreaks(Gtk::TextView& view) {
  ConnectCopyAndCut(view.gobj());
  ConnectPrimarySelection(view.gobj());
}
