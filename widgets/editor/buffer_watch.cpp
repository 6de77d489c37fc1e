/*
 * Forwards a buffer's inserts and deletions to the subclass's virtual methods, with `this` as the
 * signals' data.
 */
#include "widgets/editor/buffer_watch.h"

TBufferWatch::TBufferWatch(GtkTextBuffer* buffer) : buffer_(buffer) {
  g_signal_connect_after(
      buffer_, "insert-text",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* end, gchar* text, gint length, gpointer self) {
        static_cast<TBufferWatch*>(self)->Inserted(*end, {text, static_cast<std::size_t>(length)});
      }),
      this);
  // Connected to run before the default handler, which removes the text.
  g_signal_connect(
      buffer_, "delete-range",
      G_CALLBACK(+[](GtkTextBuffer*, GtkTextIter* start, GtkTextIter* end, gpointer self) {
        static_cast<TBufferWatch*>(self)->Deleting(*start, *end);
      }),
      this);
}

TBufferWatch::~TBufferWatch() {
  // Finds the handlers by `this`, so the buffer must still exist.
  g_signal_handlers_disconnect_by_data(buffer_, this);
}
