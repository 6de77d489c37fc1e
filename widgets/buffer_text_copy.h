#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "components/shared_text.h"
#include "widgets/buffer_watch.h"

// A copy of a text buffer's text, kept current from the buffer's own insert and delete signals,
// so that the text can be had at any moment without asking the buffer for it.
class TBufferTextCopy : public TBufferWatch {
 public:
  // `changed` runs after every change of the text.
  TBufferTextCopy(GtkTextBuffer* buffer, std::function<void()> changed);

  const TSharedText& Text() const { return text_; }

 private:
  void Inserted(const GtkTextIter& end, std::string_view text) override;
  void Deleting(const GtkTextIter& start, const GtkTextIter& end) override;

  std::function<void()> changed_;
  TSharedText text_;
};
