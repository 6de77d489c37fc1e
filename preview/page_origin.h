#pragma once

#include <glib.h>
#include <webkit/webkit.h>

#include "preview/view_attachment.h"

// The page's own origin: the refreshes' pages stand at PageUri, an address of the program's own
// scheme, which the engine treats as a secure origin, so that the page has its storage
// (localStorage, sessionStorage, indexedDB), crypto.subtle and the clipboard as on a real site.
// The address is answered from memory with the bytes of the last refresh (no file), also when the
// page reloads itself. What a page stores lives in the view's network session.
//
// The page may go to the web in its own frame, but not to another address of the scheme nor to a
// local file: such a navigation is refused and the page stays. Nothing else of the scheme is
// answered, so a page cannot load anything of it but itself.
class TPageOrigin : public TViewAttachment<TPageOrigin> {
 public:
  static constexpr char Scheme[] = "brambleby";
  static constexpr char PageUri[] = "brambleby://page/";

  // Registers the scheme with `context`, before its first page.
  static void Register(WebKitWebContext* context);

  ~TPageOrigin();

  // Loads `bytes` as the page at PageUri; no bytes load the empty page there. Takes the bytes.
  void Load(GBytes* bytes);
  // Loads the last page again, as in a fresh process.
  void Reload();

 private:
  friend TViewAttachment;
  static constexpr char AttachmentKey[] = "brambleby-page-origin";
  explicit TPageOrigin(WebKitWebView* view);

  void Answer(WebKitURISchemeRequest* request) const;

  static void OnRequest(WebKitURISchemeRequest* request, gpointer);
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer);

  WebKitWebView* view_;
  // The page's bytes, which its address answers with.
  GBytes* page_;
};
