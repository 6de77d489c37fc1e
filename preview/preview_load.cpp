#include "preview/preview_load.h"

#include "preview/scroll_keeper.h"

GBytes* PreviewBytes(std::string text) {
  // Moved, not copied: a page of many megabytes is handed on as it was read.
  auto* owned = new std::string(std::move(text));
  return g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
      owned);
}

void LoadPreview(WebKitWebView* view, std::string text) {
  // The web view refuses to load zero bytes; the empty page is what they would give. It stands at
  // its top, and so does the page after it.
  if (text.empty()) {
    webkit_web_view_load_uri(view, "about:blank");
    return;
  }
  TScrollKeeper::Of(view).Refreshing();
  GBytes* bytes = PreviewBytes(std::move(text));
  webkit_web_view_load_bytes(view, bytes, "text/html", nullptr, "about:blank");
  g_bytes_unref(bytes);
}
