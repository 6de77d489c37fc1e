/*
 * Builds the preview's web view on a web context and a network session created for it alone.
 */
#include "preview/preview_web_view.h"

#include "preview/console_extension_folder.h"
#include "preview/page_origin.h"
#include "preview/page_session.h"

WebKitWebView* NewPreviewWebView() {
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, nullptr));
  TPageOrigin::Register(context);
  LoadConsoleExtension(context);
  WebKitNetworkSession* session = NewPageSession();
  // Both properties are construct-only, so the context and the session must be ready before the
  // view is made.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "network-session", session, nullptr));
  // The view holds both from here on.
  g_object_unref(session);
  g_object_unref(context);
  TPageOrigin::Of(view);
  return view;
}
