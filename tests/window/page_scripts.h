#pragma once

#include <webkit/webkit.h>

#include <string>

// Both run a script in the view's page and return its value as text ("error: " and the message
// when it fails), running the main loop meanwhile.

// `script` runs in the page's own world, as the page's scripts see it.
std::string EvaluateInPage(WebKitWebView* view, const std::string& script);

// `body` runs as an async function in a script world of the tests' own, where nothing that a page
// does to its window object gets in the way.
std::string RunInTestWorld(WebKitWebView* view, const std::string& body);
