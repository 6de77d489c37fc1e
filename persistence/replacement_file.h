#pragma once

#include <string>

// A file that takes the place of another only once it is complete and on disk. It is written
// beside its target under a temporary name and renamed over it, so the target is at every moment
// either the old file or the whole new one. Unless committed, the temporary file is removed.
class TReplacementFile {
 public:
  // Fails with EFCreateError naming the target: a directory of that name, a target that may not
  // be written or that another copy of the program has open, a folder that cannot be written.
  explicit TReplacementFile(const std::string& target);
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  // The temporary file, to be written.
  const std::string& Path() const { return path_; }
  // Flushes the temporary file to disk and renames it over the target: EWriteError "Stream write
  // error" when the flush fails, EFCreateError when the rename does.
  void Commit();

 private:
  std::string target_;
  std::string path_;
  // Held open, and locked, until the target has been replaced.
  int targetFd_ = -1;
  int fd_ = -1;
};
