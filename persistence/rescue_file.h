#pragma once

#include <string>
#include <string_view>

// Keeps `text` in a new file for the user alone, named with the local date and time, when it
// could be kept nowhere else; returns the file's path. The first place that takes it whole:
// the user's state folder of `programName`, its cache folder, its runtime folder (each made if
// missing), then the home folder itself, where the name starts with `programName`. When none
// does, fails with the state folder's EFCreateError or EWriteError, which names the cause.
std::string WriteRescueFile(std::string_view programName, std::string_view text);
