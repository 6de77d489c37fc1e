#include "widgets/editor/selection_content.h"

#include <algorithm>
#include <cstring>

#include "components/line_breaks.h"

// The soft breaks go in place, within that copy.
GBytes* SelectionForOtherPrograms(GtkTextBuffer* buffer) {
  GtkTextIter start, end;
  if (!gtk_text_buffer_get_selection_bounds(buffer, &start, &end)) return nullptr;
  char* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
  char* textEnd = text + std::strlen(text);
  return g_bytes_new_take(text,
                          static_cast<std::size_t>(std::remove(text, textEnd, SoftBreak) - text));
}

namespace {

// Both contents hand over the text as UTF-8 bytes. Given as a string instead, GDK writes it
// through a converter that it then closes on the window's thread; on X11 that close waits for a
// large text's transfer in pieces, which needs the window's thread itself: the program froze.
constexpr char Utf8Text[] = "text/plain;charset=utf-8";

// A content provider of our own: GTK's serializes the buffer's text as it is.
struct TSelectionContent {
  GdkContentProvider parent;
  GtkTextBuffer* buffer;
};
struct TSelectionContentClass {
  GdkContentProviderClass parent;
};

G_DEFINE_TYPE(TSelectionContent, selection_content, GDK_TYPE_CONTENT_PROVIDER)

void selection_content_init(TSelectionContent*) {}

void Finalize(GObject* object) {
  g_object_unref(reinterpret_cast<TSelectionContent*>(object)->buffer);
  G_OBJECT_CLASS(selection_content_parent_class)->finalize(object);
}

GdkContentFormats* RefFormats(GdkContentProvider*) {
  const char* types[] = {Utf8Text};
  return gdk_content_formats_new(types, 1);
}

void Written(GObject* stream, GAsyncResult* result, gpointer data) {
  GTask* task = G_TASK(data);
  GError* error = nullptr;
  if (g_output_stream_write_all_finish(G_OUTPUT_STREAM(stream), result, nullptr, &error)) {
    g_task_return_boolean(task, TRUE);
  } else {
    g_task_return_error(task, error);
  }
  g_object_unref(task);
}

void WriteMimeTypeAsync(GdkContentProvider* provider, const char* mimeType, GOutputStream* stream,
                        int priority, GCancellable* cancellable, GAsyncReadyCallback callback,
                        gpointer data) {
  GTask* task = g_task_new(provider, cancellable, callback, data);
  if (g_strcmp0(mimeType, Utf8Text) != 0) {
    g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "Cannot give %s", mimeType);
    g_object_unref(task);
    return;
  }
  GBytes* text = SelectionForOtherPrograms(reinterpret_cast<TSelectionContent*>(provider)->buffer);
  if (!text) text = g_bytes_new(nullptr, 0);
  g_task_set_task_data(task, text, reinterpret_cast<GDestroyNotify>(g_bytes_unref));
  gsize size = 0;
  const void* bytes = g_bytes_get_data(text, &size);
  g_output_stream_write_all_async(stream, bytes, size, priority, cancellable, Written, task);
}

gboolean WriteMimeTypeFinish(GdkContentProvider*, GAsyncResult* result, GError** error) {
  return g_task_propagate_boolean(G_TASK(result), error);
}

void selection_content_class_init(TSelectionContentClass* type) {
  G_OBJECT_CLASS(type)->finalize = Finalize;
  GDK_CONTENT_PROVIDER_CLASS(type)->ref_formats = RefFormats;
  GDK_CONTENT_PROVIDER_CLASS(type)->write_mime_type_async = WriteMimeTypeAsync;
  GDK_CONTENT_PROVIDER_CLASS(type)->write_mime_type_finish = WriteMimeTypeFinish;
}

}  // namespace

GdkContentProvider* NewSelectionContent(GtkTextBuffer* buffer) {
  auto* content =
      static_cast<TSelectionContent*>(g_object_new(selection_content_get_type(), nullptr));
  content->buffer = GTK_TEXT_BUFFER(g_object_ref(buffer));
  return GDK_CONTENT_PROVIDER(content);
}

GdkContentProvider* NewTextContent(GBytes* text) {
  GdkContentProvider* content = gdk_content_provider_new_for_bytes(Utf8Text, text);
  g_bytes_unref(text);
  return content;
}
