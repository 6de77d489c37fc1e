#pragma once

#include <string>

// The title of a page's script box (alert, confirm, prompt), in the window's language, as the
// browsers that speak it say it: "此网页显示" ("this page says") for the program's own page and any
// other page without a web address, "example.com 显示" for a page of a web site.
std::string ScriptDialogTitle(const char* pageUri);
