#pragma once

#include <string>
#include <string_view>

// Keeps `text` in a new file in the user's state folder of `programName`, named with the local
// date and time, when it could be kept nowhere else; returns the file's path. Fails with
// EFCreateError or EWriteError.
std::string WriteRescueFile(std::string_view programName, std::string_view text);
