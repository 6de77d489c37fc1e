#include "persistence/file_system.h"

#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr std::string_view Executable = "/proc/self/exe";
// What the system appends to the link of an executable removed or replaced while it runs.
constexpr std::string_view DeletedMark = " (deleted)";

// The link's text, or nothing when it cannot be read.
std::string ReadExecutableLink() {
  // readlink does not say whether it cut the result, so grow the buffer until it fits.
  std::vector<char> buffer(4096);
  for (;;) {
    ssize_t length = readlink(Executable.data(), buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

// The file that runs has no name left: an update or a rebuild put another in its place.
bool ExecutableIsGone() {
  struct stat status {};
  return stat(Executable.data(), &status) == 0 && status.st_nlink == 0;
}

}  // namespace

// The executable's own folder and name even when the system cannot give them as they are.
std::string ExecutablePath() {
  std::string path = ReadExecutableLink();
  if (path.empty()) {
    // A path longer than the system takes whole cannot be read from the link. The name the
    // program was started by leads there from the working folder, which the program never
    // changes.
    const auto startedAs = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    return startedAs ? startedAs : "";
  }
  if (path.ends_with(DeletedMark) && ExecutableIsGone())
    path.resize(path.size() - DeletedMark.size());
  return path;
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
