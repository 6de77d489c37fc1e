#include "persistence/state_file_location.h"

#include <unistd.h>

#include <filesystem>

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
  const std::string folder = UserStateFolder(beside.stem().string());
  // A folder that cannot be made shows as the create error of the file in it, at the close.
  CreateUserStateFolder(folder);
  return (std::filesystem::path(folder) / beside.filename()).string();
}
