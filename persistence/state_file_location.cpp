#include "persistence/state_file_location.h"

#include <unistd.h>

#include <filesystem>

#include "persistence/file_errors.h"
#include "persistence/file_system.h"
#include "persistence/user_state_folder.h"

namespace {

// The system decides, not the permission bits: root may write where the bits say no, and a
// read-only mount refuses everyone.
bool MayCreateFilesIn(const std::filesystem::path& folder) {
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::string StateFilePathFor(const std::string& executablePath) {
  std::filesystem::path beside = ReplaceExtension(executablePath, ".dat");
  if (MayCreateFilesIn(beside.parent_path())) return beside.string();
  return (std::filesystem::path(UserStateFolder(beside.stem().string())) / beside.filename())
      .string();
}

void MakeStateFileFolder(const std::string& path) {
  const std::filesystem::path file(path);
  const std::string folder = file.parent_path().string();
  // A folder beside an executable is the user's own: it is never made.
  if (folder != UserStateFolder(file.stem().string())) return;
  if (const int error = CreateUserStateFolder(folder)) throw CreateFileError(folder, error);
}
