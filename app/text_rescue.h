#pragma once

#include <string>
#include <string_view>

// After a write of the editor failed: keeps its `text` in a rescue file (see WriteRescueFile) and
// returns the sentence that tells the user where it went, or why it could not be kept there
// either.
std::string RescueEditorText(std::string_view text);
