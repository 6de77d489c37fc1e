#pragma once

#include <webkit/webkit.h>

// The most memory, in megabytes, that the page's process may take before it is ended: half of the
// machine's memory, and never more than 2048. A page typed by hand needs a few hundred megabytes at
// most, and 2048 leaves room for data-heavy experiments, while half of a small machine's memory
// still leaves the desktop and the editor enough to go on with.
unsigned PageMemoryLimit();

// A web view for the preview, with an engine of its own: its page's process is ended once it takes
// more than `memoryLimit` megabytes, and its network session is ephemeral, so that it keeps no
// cache and no site data on disk (every page comes from memory anyway).
WebKitWebView* NewPreviewWebView(unsigned memoryLimit);
