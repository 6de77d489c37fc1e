#pragma once

#include <webkit/webkit.h>

#include <string>

// Where the console's web-process module lies: web-extensions/ beside the program (the build
// folder), or the program's library folder when it is installed; empty when neither holds it.
std::string ConsoleExtensionFolder();

// Has the page's processes of `context` load the console's module, through their sandbox; before
// the context's first web process. Without the module the console stays empty.
void LoadConsoleExtension(WebKitWebContext* context);
