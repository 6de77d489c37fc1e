#pragma once

#include <giomm/application.h>

#include <string>

// One running copy per state file. On the session bus a copy goes by the program's application
// id with a digest of its state file's real path: a second start on the same file hands over to
// the copy that runs, which brings its window to the front, while copies in other folders, each
// with a file of its own, run side by side. Without a bus every start runs on its own, and the
// state file's owner lock (persistence/state_file_owner.h) keeps it to one writer.

// The path with the links it goes through followed, its folder's too: one name for one file.
std::string RealStateFilePath(const std::string& path);

// The id of the copies whose state file has the real path `realPath`.
std::string ApplicationIdFor(const std::string& realPath);

// Ties `application` to the state file at `realPath`: true when another copy has that file on the
// bus and now shows its window, so that this start ends; false when this start is to open the
// window (registered as the file's copy, or on its own when there is no bus or the copy that has
// the file does not answer in time: it may hang).
bool HandOverToRunningCopy(Gio::Application& application, const std::string& realPath);
