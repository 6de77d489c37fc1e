#pragma once

#include <gtk/gtk.h>
#include <sigc++/connection.h>

#include <functional>
#include <string>
#include <string_view>

#include "widgets/editor/buffer_watch.h"

// A text buffer's whole text, copied a slice at a time while the main loop is idle, so that no key
// waits for more than a slice (GTK takes about a millisecond for 10 000 lines). A change to what
// is copied already starts the copy again; a change beyond it is copied with the rest. So the copy
// is the text as it stands when the last slice is taken, and goes to `done` then.
class TIdleBufferCopy : public TBufferWatch {
 public:
  TIdleBufferCopy(GtkTextBuffer* buffer, std::function<void(std::string text)> done);
  ~TIdleBufferCopy() override;

  bool Copying() const { return copying_; }

 private:
  // Copies the next slice; false once the copy is whole.
  bool CopySlice();
  void Inserted(const GtkTextIter& end, std::string_view text) override;
  void Deleting(const GtkTextIter& start, const GtkTextIter& end) override;
  // A change at `offset` (in characters) came.
  void ChangedAt(int offset);

  std::function<void(std::string)> done_;
  std::string text_;
  // The characters copied into `text_`.
  int copied_ = 0;
  bool copying_ = true;
  sigc::connection idle_;
};
