#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "components/shared_text.h"

// A copy of a text buffer's text, kept current from the buffer's own insert and delete signals,
// so that the text can be had at any moment without asking the buffer for it.
class TBufferTextCopy {
 public:
  // `changed` runs after every change of the text.
  TBufferTextCopy(GtkTextBuffer* buffer, std::function<void()> changed);
  ~TBufferTextCopy();
  TBufferTextCopy(const TBufferTextCopy&) = delete;
  TBufferTextCopy& operator=(const TBufferTextCopy&) = delete;

  const TSharedText& Text() const { return text_; }

 private:
  static void Inserted(GtkTextBuffer* buffer, GtkTextIter* end, const char* text, int length,
                       TBufferTextCopy* self);
  static void Deleting(GtkTextBuffer* buffer, GtkTextIter* start, GtkTextIter* end,
                       TBufferTextCopy* self);

  GtkTextBuffer* buffer_;
  std::function<void()> changed_;
  TSharedText text_;
};
