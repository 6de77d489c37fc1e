#include "persistence/user_state_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

// HOME first, as the desktop does; the password database when HOME is unset.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// A relative value is invalid by the desktop's base-directory rules and is ignored.
std::string StateHome() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') return state;
  return (std::filesystem::path(HomeFolder()) / ".local" / "state").string();
}

}  // namespace

std::string UserStateFolder(std::string_view programName) {
  return (std::filesystem::path(StateHome()) / programName).string();
}

int CreateUserStateFolder(const std::string& folder) {
  // Each missing folder is made 0700, as the desktop's base-directory rules ask.
  std::filesystem::path made;
  for (const std::filesystem::path& part : std::filesystem::path(folder)) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  struct stat info = {};
  if (::stat(folder.c_str(), &info) != 0) return errno;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}
