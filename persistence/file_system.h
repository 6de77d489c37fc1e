#pragma once

#include <string>
#include <string_view>

// The running executable's path as the system reports it; for an executable replaced while it
// runs without the system's mark " (deleted)", and for one whose path is longer than the system
// reports the path it was started by (relative to the working folder).
std::string ExecutablePath();

// The file name with its extension replaced by newExtension (which includes its dot), or with
// newExtension appended when the last path component has no dot.
std::string ReplaceExtension(std::string_view fileName, std::string_view newExtension);

// True if the path names an existing file that is not a directory.
bool IsExistingFile(const std::string& path);
