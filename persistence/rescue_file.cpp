#include "persistence/rescue_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "persistence/file_errors.h"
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

bool WriteWhole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fsync(fd) == 0;
}

}  // namespace

std::string WriteRescueFile(std::string_view programName, std::string_view text) {
  const std::string folder = UserStateFolder(programName);
  if (const int error = CreateUserStateFolder(folder)) throw CreateFileError(folder, error);
  std::string path;
  const int fd = CreateNew(folder, path);
  if (fd < 0) throw CreateFileError(path, errno);
  const bool written = WriteWhole(fd, text);
  ::close(fd);
  if (!written) {
    ::unlink(path.c_str());
    throw EWriteError(SWriteError);
  }
  return path;
}
