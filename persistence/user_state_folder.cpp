#include "persistence/user_state_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace {

// A base folder from `variable`; a relative value is invalid by the desktop's base-directory
// rules and is ignored, and the folder is then `fallback` below the home folder (none if empty).
std::string BaseFolder(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  if (fallback[0] == 0) return {};
  return (std::filesystem::path(HomeFolder()) / fallback).string();
}

std::string ProgramFolder(const std::string& base, std::string_view programName) {
  return base.empty() ? base : (std::filesystem::path(base) / programName).string();
}

}  // namespace

// HOME first, as the desktop does; the password database when HOME is unset.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

std::string UserStateFolder(std::string_view programName) {
  return ProgramFolder(BaseFolder("XDG_STATE_HOME", ".local/state"), programName);
}

std::string UserCacheFolder(std::string_view programName) {
  return ProgramFolder(BaseFolder("XDG_CACHE_HOME", ".cache"), programName);
}

std::string UserRuntimeFolder(std::string_view programName) {
  return ProgramFolder(BaseFolder("XDG_RUNTIME_DIR", ""), programName);
}

std::string UserConfigFolder(std::string_view programName) {
  return ProgramFolder(BaseFolder("XDG_CONFIG_HOME", ".config"), programName);
}

std::string UserDataFolder(std::string_view programName) {
  return ProgramFolder(BaseFolder("XDG_DATA_HOME", ".local/share"), programName);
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
