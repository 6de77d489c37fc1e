#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

// What the user answered: the chosen file's path, or nothing when they cancelled.
using TSaveFileAnswer = std::function<void(std::optional<std::string> path)>;

// Asks, with the system's file chooser over `parent`, where to save a file: it opens in `folder`
// with `name` proposed, and itself asks before a chosen file that exists is replaced, so that a
// path in the answer is the user's yes to replacing what is there. Returns at once; `answer` is
// called once, later.
void AskWhereToSave(GtkWindow* parent, const std::string& title, const std::string& folder,
                    const std::string& name, TSaveFileAnswer answer);
