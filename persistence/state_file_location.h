#pragma once

#include <string>

// Where the editor of the executable at `executablePath` is kept: beside the executable, named
// as it is with ".dat", when this user may create files in its folder; otherwise (an installed
// copy) in the user's state folder, as $XDG_STATE_HOME/<name>/<name>.dat. The program asks once,
// at the start, and keeps to the answer: a folder that turns read-only later fails the writes
// rather than sending them to a file that the next start would not read. Nothing is created.
std::string StateFilePathFor(const std::string& executablePath);

// Before each write of the state file at `path`: when it belongs in the user's state folder, that
// folder is made if missing (removed while the program ran, or never made), so that a failure
// names its real cause. Fails with EFCreateError naming the folder and the system's error.
void MakeStateFileFolder(const std::string& path);
