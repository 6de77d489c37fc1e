#pragma once

#include <webkit/webkit.h>

// A web view for the preview, with an engine of its own, whose pages stand at the page's own origin
// (TPageOrigin), and an ephemeral network session, so that it keeps no cache and no site data on
// disk: what a page stores lives in memory for as long as the view (every page comes from memory
// anyway). Its page's memory is kept in bounds by the page's supervisor (TPageSupervisor), not by
// the engine.
WebKitWebView* NewPreviewWebView();
