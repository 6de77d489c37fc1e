#pragma once

#include <string>

// Where the editor of the executable at `executablePath` is kept: beside the executable, named
// as it is with ".dat", when this user may create files in its folder; otherwise (an installed
// copy) in the user's state folder, as $XDG_STATE_HOME/<name>/<name>.dat, that folder made if
// missing so that the file can be written there.
std::string StateFilePathFor(const std::string& executablePath);
