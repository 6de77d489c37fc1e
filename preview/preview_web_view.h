#pragma once

#include <webkit/webkit.h>

// A web view for the preview, with an engine of its own that loads the console's module, and a
// network session whose cache and site data last only for the run (NewPageSession: every page
// comes from memory anyway). Its page's memory is kept in bounds by the page's supervisor
// (TPageSupervisor), not by the engine.
WebKitWebView* NewPreviewWebView();
