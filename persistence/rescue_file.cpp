#include "persistence/rescue_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <exception>
#include <filesystem>
#include <utility>

#include "persistence/file_errors.h"
#include "persistence/file_handle.h"
#include "persistence/file_stream.h"
#include "persistence/user_state_folder.h"

namespace {

// `prefix` + "rescued-2025-01-31-14-05-09.txt", with "-2", "-3", ... before ".txt" for more
// rescues in the same second.
std::string RescueName(const std::string& prefix, int attempt) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  std::string name = prefix + "rescued-" + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".txt";
}

// Creates a file that was not there, for the user alone; the descriptor.
int CreateNew(const std::string& folder, const std::string& prefix, std::string& path) {
  for (int attempt = 1;; ++attempt) {
    path = (std::filesystem::path(folder) / RescueName(prefix, attempt)).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST || attempt == 100) return fd;
  }
}

// Writes `text` whole and on disk; the system's error code when it could not, 0 when it did.
int WriteWhole(TFileHandle handle, std::string_view text) {
  const int fd = handle.Get();
  TFileStream stream(std::move(handle));
  const auto size = static_cast<std::int64_t>(text.size());
  if (stream.Write(text.data(), size) != size) return stream.LastError() ? stream.LastError() : EIO;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Keeps `text` in a new file in `folder`, made if `make`; its path.
std::string WriteRescueFileIn(const std::string& folder, bool make, const std::string& prefix,
                              std::string_view text) {
  if (const int error = make ? CreateUserStateFolder(folder) : 0)
    throw CreateFileError(folder, error);
  std::string path;
  const int fd = CreateNew(folder, prefix, path);
  if (fd < 0) throw CreateFileError(path, errno);
  if (const int error = WriteWhole(TFileHandle(fd), text)) {
    ::unlink(path.c_str());
    throw WriteFileError(path, error);
  }
  return path;
}

struct TRescuePlace {
  std::string folder;
  // The folder is the program's own, made if missing; otherwise it is the home folder, where the
  // file's name says whose it is.
  bool own;
};

}  // namespace

std::string WriteRescueFile(std::string_view programName, std::string_view text) {
  const TRescuePlace places[] = {
      {UserStateFolder(programName), true},
      {UserCacheFolder(programName), true},
      {UserRuntimeFolder(programName), true},
      {HomeFolder(), false},
  };
  std::exception_ptr firstError;
  for (const TRescuePlace& place : places) {
    if (place.folder.empty()) continue;
    try {
      const std::string prefix = place.own ? "" : std::string(programName) + "-";
      return WriteRescueFileIn(place.folder, place.own, prefix, text);
    } catch (const EStreamError&) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  std::rethrow_exception(firstError);
}
