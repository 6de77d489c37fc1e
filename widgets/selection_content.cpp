/*
 * Offers a text buffer's selection as a GDK content provider that holds the buffer, not a copy of
 * the text. Each request for a string goes through GetValue to SelectionForOtherPrograms, so it
 * reads the selection anew.
 */
#include "widgets/selection_content.h"

#include "components/line_breaks.h"
#include "widgets/soft_breaks.h"

std::optional<std::string> SelectionForOtherPrograms(GtkTextBuffer* buffer) {
  GtkTextIter start, end;
  if (!gtk_text_buffer_get_selection_bounds(buffer, &start, &end)) return std::nullopt;
  // Soft breaks must go first: they are lone LFs, and could not be told from real breaks once CR
  // LF has become LF.
  return WithLfLineBreaks(TextWithoutSoftBreaks(buffer, start, end));
}

namespace {

// A content provider of our own: GTK's serializes the buffer's text as it is.
struct TSelectionContent {
  // Must stay the first member, as GObject and the casts below treat a pointer to the object as
  // one to its parent.
  GdkContentProvider parent;
  GtkTextBuffer* buffer;
};
struct TSelectionContentClass {
  GdkContentProviderClass parent;
};

G_DEFINE_TYPE(TSelectionContent, selection_content, GDK_TYPE_CONTENT_PROVIDER)

void selection_content_init(TSelectionContent*) {}

void Finalize(GObject* object) {
  // The buffer is released before the parent's finalize, which ends in freeing the object itself.
  g_object_unref(reinterpret_cast<TSelectionContent*>(object)->buffer);
  G_OBJECT_CLASS(selection_content_parent_class)->finalize(object);
}

// Text, which GDK serializes for each text format a program asks for.
GdkContentFormats* RefFormats(GdkContentProvider*) {
  return gdk_content_formats_new_for_gtype(G_TYPE_STRING);
}

gboolean GetValue(GdkContentProvider* provider, GValue* value, GError** error) {
  if (!G_VALUE_HOLDS_STRING(value)) {
    return GDK_CONTENT_PROVIDER_CLASS(selection_content_parent_class)
        ->get_value(provider, value, error);
  }
  const std::optional<std::string> text =
      SelectionForOtherPrograms(reinterpret_cast<TSelectionContent*>(provider)->buffer);
  // A selection that has gone by now is served as empty text, not as an error.
  g_value_set_string(value, text ? text->c_str() : "");
  return TRUE;
}

void selection_content_class_init(TSelectionContentClass* type) {
  G_OBJECT_CLASS(type)->finalize = Finalize;
  GDK_CONTENT_PROVIDER_CLASS(type)->ref_formats = RefFormats;
  GDK_CONTENT_PROVIDER_CLASS(type)->get_value = GetValue;
}

}  // namespace

GdkContentProvider* NewSelectionContent(GtkTextBuffer* buffer) {
  auto* content =
      static_cast<TSelectionContent*>(g_object_new(selection_content_get_type(), nullptr));
  // This reference keeps the buffer alive as long as the content exists; Finalize gives it back.
  content->buffer = GTK_TEXT_BUFFER(g_object_ref(buffer));
  return GDK_CONTENT_PROVIDER(content);
}
