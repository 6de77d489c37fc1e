#pragma once

#include <webkit/webkit.h>

#include <string>

// Runs `body` as an async function in a script world of the tests' own, where nothing that a page
// does to its window object gets in the way, and returns its value as text ("error: " and the
// message when it fails). Runs the main loop meanwhile.
std::string RunInTestWorld(WebKitWebView* view, const std::string& body);
