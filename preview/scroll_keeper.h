#pragma once

#include <webkit/webkit.h>

#include "preview/view_attachment.h"

// Keeps the preview where the user left it across refreshes, on both axes.
//
// A script in a script world of its own reports every scroll of the page, so the position is at
// hand when a refresh comes and reading it never delays the refresh. The page that the refresh
// loads gets that position once it has loaded (its load event, so its images are laid out and its
// load handlers have run) and one animation frame has passed; the engine clamps it to the new
// page's size.
//
// The page has scrolled itself when, at that moment, it no longer stands at its top left corner:
// its own script moved it (scrollTo, scrollIntoView, scrollTop, a focused element), a fragment in
// its address did, or the user did while it loaded. Then it keeps its own position. A page that
// scrolls later than that moves on from the restored position as it would from the top. A page
// that scrolls itself to its very top cannot be told from one that did not scroll.
//
// Nothing is added to the page: its scripts cannot see the world, its message handler or its
// listeners, and what they do to their own window object (even throwing, or replacing scrollTo)
// does not reach them.
//
// A view has its keeper from the first refresh on (Of): until then its page reports nothing, so
// the first refresh of a view starts at the top.
class TScrollKeeper : public TViewAttachment<TScrollKeeper> {
 public:
  ~TScrollKeeper();

  // Call as a refresh hands its page over: the next page the view commits gets the position.
  void Refreshing() { refreshing_ = true; }

 private:
  struct TPosition {
    double x = 0;
    double y = 0;
  };

  friend TViewAttachment;
  static constexpr char AttachmentKey[] = "brambleby-scroll-keeper";
  explicit TScrollKeeper(WebKitWebView* view);

  void Committed();
  void Restore(TPosition position);

  static void OnScrolled(WebKitUserContentManager*, JSCValue* position, gpointer keeper);
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer keeper);

  WebKitWebView* view_;
  WebKitUserContentManager* content_;
  // The last position the page reported; after a refresh, the one it is about to be given.
  TPosition position_;
  bool refreshing_ = false;
};
