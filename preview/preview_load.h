#pragma once

#include <glib.h>
#include <webkit/webkit.h>

#include <string>

// The bytes the preview gets: the editor's text in UTF-8, unaltered (no byte-order mark, no
// terminating zero, line breaks as they are). The bytes own the text.
GBytes* PreviewBytes(std::string text);

// Has the web view render `text` from memory, as the page at the page's own origin
// (TPageOrigin::PageUri): no file.
// The new page stands where the old one stood (see TScrollKeeper), and replaces the old one
// whatever that is doing (see TPageHandOver).
void LoadPreview(WebKitWebView* view, std::string text);
