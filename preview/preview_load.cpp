#include "preview/preview_load.h"

#include "preview/page_hand_over.h"
#include "preview/scroll_keeper.h"

GBytes* PreviewBytes(std::string text) {
  // Moved, not copied: a page of many megabytes is handed on as it was read.
  auto* owned = new std::string(std::move(text));
  return g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      owned);
}

void LoadPreview(WebKitWebView* view, std::string text) {
  // The empty page stands at its top, and so does the page after it.
  if (text.empty()) {
    TPageHandOver::Of(view).HandOver(nullptr);
    return;
  }
  TScrollKeeper::Of(view).Refreshing();
  TPageHandOver::Of(view).HandOver(PreviewBytes(std::move(text)));
}
