#pragma once

#include <webkit/webkit.h>

// A web view for the preview, with an engine of its own that loads the console's module, whose
// pages stand at the page's own origin (TPageOrigin), and a network session whose cache and site
// data last only for the run (NewPageSession): what a page stores lives as long as the view, in a
// private folder of the run (every page comes from memory anyway). Its page's memory is kept in
// bounds by the page's supervisor (TPageSupervisor), not by the engine.
WebKitWebView* NewPreviewWebView();
