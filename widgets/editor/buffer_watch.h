#pragma once

#include <gtk/gtk.h>

#include <string_view>

// The base of what follows a text buffer's text: told of each insert once it is in (an insert
// that a handler before stops, to put in other text instead, is not told), and of each deletion
// while the range still holds what goes. Its signals go with it.
class TBufferWatch {
 public:
  explicit TBufferWatch(GtkTextBuffer* buffer);
  virtual ~TBufferWatch();
  TBufferWatch(const TBufferWatch&) = delete;
  TBufferWatch& operator=(const TBufferWatch&) = delete;

 protected:
  GtkTextBuffer* Buffer() const { return buffer_; }
  // `text` went in and ends at `end`.
  virtual void Inserted(const GtkTextIter& end, std::string_view text) = 0;
  // The range from `start` to `end`, in either order, goes.
  virtual void Deleting(const GtkTextIter& start, const GtkTextIter& end) = 0;

 private:
  GtkTextBuffer* buffer_;
};
