#include "persistence/file_system.h"

#include <sys/auxv.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Executable = "/proc/self/exe";
// What the system appends to the link of an executable removed or replaced while it runs.
constexpr std::string_view DeletedMark = " (deleted)";

// The file that runs has no name left: an update or a rebuild put another in its place.
bool ExecutableIsGone() {
  std::error_code error;
  return fs::hard_link_count(Executable, error) == 0;
}

}  // namespace

// The executable's own folder and name even when the system cannot give them as they are.
std::string ExecutablePath() {
  std::error_code error;
  std::string path = fs::read_symlink(Executable, error).string();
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

// Not std::filesystem's replace_extension, which takes a hidden file's name (a dot first and no
// other) for one without an extension: here the extension starts at the name's last dot, whatever
// comes before it.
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
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return fs::exists(status) && !fs::is_directory(status);
}
