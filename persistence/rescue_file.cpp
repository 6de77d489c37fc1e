#include "persistence/rescue_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <utility>

#include "persistence/file_errors.h"
#include "persistence/file_handle.h"
#include "persistence/file_stream.h"
#include "persistence/user_state_folder.h"

namespace {

// "rescued-2025-01-31-14-05-09", with "-2", "-3", ... for more rescues in the same second.
std::string RescueName(int attempt) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  std::string name = std::string("rescued-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".txt";
}

// Creates a file that was not there, for the user alone; the descriptor.
int CreateNew(const std::string& folder, std::string& path) {
  for (int attempt = 1;; ++attempt) {
    path = (std::filesystem::path(folder) / RescueName(attempt)).string();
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

}  // namespace

std::string WriteRescueFile(std::string_view programName, std::string_view text) {
  const std::string folder = UserStateFolder(programName);
  if (const int error = CreateUserStateFolder(folder)) throw CreateFileError(folder, error);
  std::string path;
  const int fd = CreateNew(folder, path);
  if (fd < 0) throw CreateFileError(path, errno);
  if (const int error = WriteWhole(TFileHandle(fd), text)) {
    ::unlink(path.c_str());
    throw WriteFileError(path, error);
  }
  return path;
}
