#include "persistence/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

std::string ExecutablePath() {
  // readlink does not say whether it cut the result, so grow the buffer until it fits.
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::string ReplaceExtension(std::string_view fileName, std::string_view newExtension) {
  // The slash ends the search, so a dot in a folder's name is never taken for the extension.
  std::size_t delimiter = fileName.find_last_of("./");
  if (delimiter != std::string_view::npos && fileName[delimiter] == '.') {
    fileName = fileName.substr(0, delimiter);
  }
  std::string result(fileName);
  result += newExtension;
  return result;
}

bool IsExistingFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}
