#pragma once

#include <webkit/webkit.h>

// The preview's network session. Not an ephemeral one: the engine hands a page's console
// messages on only outside ephemeral sessions, and the console under the preview shows them. So
// that it still keeps nothing in the user's folders and nothing past the run, its data and cache
// lie in a folder of its own, private to the user, made for this run and removed with the session
// or, at the latest, as the program exits (a later run removes those of runs that were killed).
// No page can name that folder.
WebKitNetworkSession* NewPageSession();
