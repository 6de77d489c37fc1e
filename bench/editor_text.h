#pragma once

#include <string>

// An editor's text of `lines` lines of about 100 bytes, as a long page typed by hand would be;
// every tenth holds text outside ASCII, stored in another form.
std::string EditorText(int lines);
