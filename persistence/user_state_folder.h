#pragma once

#include <string>
#include <string_view>

// The folder where the program `programName` keeps what belongs to this user rather than to
// the executable: $XDG_STATE_HOME/<programName>, or ~/.local/state/<programName> when that is
// unset or not an absolute path. Nothing is created.
std::string UserStateFolder(std::string_view programName);

// The other folders of this user where a rescue file may go, for `programName`:
// $XDG_CACHE_HOME/<programName> (~/.cache/<programName> when unset or not absolute) and
// $XDG_RUNTIME_DIR/<programName> (none, empty, when that is unset or not absolute). Nothing is
// created.
std::string UserCacheFolder(std::string_view programName);
std::string UserRuntimeFolder(std::string_view programName);
// $XDG_CONFIG_HOME/<programName> (~/.config/<programName>): the user's choices that no state file
// holds. $XDG_DATA_HOME/<programName> (~/.local/share/<programName>): what the program keeps for
// the user, such as a page's storage. Nothing is created.
std::string UserConfigFolder(std::string_view programName);
std::string UserDataFolder(std::string_view programName);
// $HOME, or the password database's home folder when that is unset or not absolute.
std::string HomeFolder();

// Creates one of these folders and its parents as far as missing, readable by the user alone; the
// system's error code on failure, else 0.
int CreateUserStateFolder(const std::string& folder);
