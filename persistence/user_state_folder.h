#pragma once

#include <string>
#include <string_view>

// The folder where the program `programName` keeps what belongs to this user rather than to
// the executable: $XDG_STATE_HOME/<programName>, or ~/.local/state/<programName> when that is
// unset or not an absolute path. Nothing is created.
std::string UserStateFolder(std::string_view programName);

// Creates that folder and its parents as far as missing, readable by the user alone; the
// system's error code on failure, else 0.
int CreateUserStateFolder(const std::string& folder);
